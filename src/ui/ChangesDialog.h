#pragma once

#include <QDialog>

class ListChangesModel;

// Show Changes: a list beside the list it was made from, the changes marked, with how
// many entries changed and how above it. Read only.
class ChangesDialog : public QDialog {
    Q_OBJECT

public:
    // The dialog shows model, which it does not own.
    ChangesDialog(ListChangesModel& model, const QString& title, QWidget* parent = nullptr);
};
