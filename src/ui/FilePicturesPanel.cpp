/*
 * Shows the model's pictures as a strip of thumbnails in a dock, with buttons that open or save
 * the current one. The constructor builds the widgets and sends both a change of the current
 * picture and a reset of the model to follow(), which brings the visibility, the problem text and
 * the buttons into line with the model. showPicture() and savePicture() look the current picture
 * up in the model when they are called, so the panel keeps no pointer to a picture between calls.
 */
#include "FilePicturesPanel.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "FilePicturesModel.h"
#include "PictureDialog.h"
#include "PictureFile.h"

FilePicturesPanel::FilePicturesPanel(FilePicturesModel& model, QWidget* parent)
    : QDockWidget(tr("Pictures in the File"), parent),
      model_(model),
      list_(new QListView(this)),
      problem_(new QLabel(this)),
      show_(new QPushButton(tr("Show P&icture..."), this)),
      save_(new QPushButton(tr("Save Pic&ture As..."), this)) {
    setObjectName(QStringLiteral("filePicturesPanel"));
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable);
    auto* contents = new QWidget(this);
    auto* note = new QLabel(
        tr("The file keeps these outside its comment list: a patch does not change them."),
        contents);
    note->setObjectName(QStringLiteral("filePicturesNote"));
    note->setWordWrap(true);
    list_->setObjectName(QStringLiteral("filePictures"));
    list_->setAccessibleName(tr("Pictures in the file"));
    list_->setModel(&model_);
    // A strip under the table, a picture beside the other, so that the table keeps its
    // width.
    const int side = FilePicturesModel::kThumbnailHeight;
    list_->setIconSize(QSize(side, side));
    list_->setFlow(QListView::LeftToRight);
    list_->setWrapping(false);
    list_->setTextElideMode(Qt::ElideMiddle);
    // Room for the thumbnail and three font heights: a side of 64 with a font height of 16 would
    // give 64 + 3 * 16 = 112 pixels.
    list_->setFixedHeight(side + 3 * list_->fontMetrics().height());
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    problem_->setObjectName(QStringLiteral("filePicturesProblem"));
    problem_->setWordWrap(true);
    show_->setObjectName(QStringLiteral("showFilePictureButton"));
    save_->setObjectName(QStringLiteral("saveFilePictureButton"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(show_);
    buttons->addWidget(save_);
    buttons->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(list_, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(note);
    layout->addLayout(row);
    layout->addWidget(problem_);
    setWidget(contents);
    connect(show_, &QPushButton::clicked, this, &FilePicturesPanel::showPicture);
    connect(save_, &QPushButton::clicked, this, &FilePicturesPanel::savePicture);
    connect(list_, &QListView::activated, this, &FilePicturesPanel::showPicture);
    // The list has this selection model only once setModel() has run; a later setModel() would
    // bring a new one, without this connection.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FilePicturesPanel::follow);
    // A reset clears the current index without currentChanged, so follow() has to hear of it
    // separately.
    connect(&model_, &QAbstractItemModel::modelReset, this, &FilePicturesPanel::follow);
    follow();
}

void FilePicturesPanel::follow() {
    setVisible(!model_.isEmpty());
    problem_->setText(model_.problem());
    problem_->setVisible(!model_.problem().isEmpty());
    // Making the first picture current runs follow() again through currentChanged; the inner call
    // finds a valid index, so it goes no deeper.
    if (!list_->currentIndex().isValid() && model_.rowCount() > 0)
        list_->setCurrentIndex(model_.index(0));
    // Without a current index the row is -1, and the buttons rely on picture() giving null for it.
    const bool picture = model_.picture(list_->currentIndex().row()) != nullptr;
    show_->setEnabled(picture);
    save_->setEnabled(picture);
}

void FilePicturesPanel::showPicture() {
    const PictureBlock* picture = model_.picture(list_->currentIndex().row());
    if (!picture) return;
    PictureDialog dialog(*picture, window(), PictureDialog::Owner::File);
    // The file dialog stands over the picture dialog, which is still open when the user asks to
    // save.
    connect(&dialog, &PictureDialog::saveRequested, this,
            [&dialog] { savePictureFile(dialog.picture(), &dialog); });
    dialog.exec();
}

void FilePicturesPanel::savePicture() {
    if (const PictureBlock* picture = model_.picture(list_->currentIndex().row()))
        savePictureFile(*picture, window());
}
