#pragma once

#include <QDockWidget>

class FilePicturesModel;
class QLabel;
class QListView;
class QPushButton;

// Beside the list: the pictures a FLAC file keeps outside its comment list, said to be so,
// with Show Picture and Save Picture As on the one chosen. Shown only for a file that has
// such pictures, or a fault in reading them.
class FilePicturesPanel : public QDockWidget {
    Q_OBJECT

public:
    // The panel shows model, which it does not own.
    explicit FilePicturesPanel(FilePicturesModel& model, QWidget* parent = nullptr);

    void showPicture();
    void savePicture();

private:
    void follow();

    FilePicturesModel& model_;
    QListView* list_;
    QLabel* problem_;
    QPushButton* show_;
    QPushButton* save_;
};
