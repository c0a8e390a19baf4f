#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

// Edits one value whole: multi-line, line breaks shown as line breaks, no length limit.
// Line breaks come back as they were (CR LF, LF or CR) unless the user edits them.
class ValueEditorDialog : public QDialog {
    Q_OBJECT

public:
    ValueEditorDialog(const QString& field, const QString& value, QWidget* parent = nullptr);

    // The value as edited.
    QString value() const;

private:
    QString original_;
    QPlainTextEdit* editor_;
};
