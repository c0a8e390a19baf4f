#include "JournalQuestion.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include "ChangesDialog.h"
#include "ConflictsModel.h"
#include "JournalOffer.h"
#include "ListChangesModel.h"

namespace {
// Gives this file's texts their translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(JournalQuestion)
};
}  // namespace

JournalAnswer askAboutJournal(QWidget* parent, const JournalOffer& offer, const QString& file) {
    for (;;) {
        QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                        offer.question(file), QMessageBox::NoButton, parent);
        box.setObjectName(QStringLiteral("journalQuestion"));
        // The file's name and the time may be worth keeping: the text can be copied.
        box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        QPushButton* restore = box.addButton(Text::tr("&Restore"), QMessageBox::AcceptRole);
        QPushButton* discard = box.addButton(Text::tr("&Discard"), QMessageBox::DestructiveRole);
        QPushButton* show = box.addButton(Text::tr("Show &Changes"), QMessageBox::ActionRole);
        restore->setObjectName(QStringLiteral("restoreButton"));
        discard->setObjectName(QStringLiteral("discardButton"));
        show->setObjectName(QStringLiteral("showChangesButton"));
        // Enter restores, unless the file now holds other audio: then it shows what
        // Restore would do first. Escape does nothing, as no answer loses nothing by
        // mistake.
        box.setDefaultButton(offer.otherAudio ? show : restore);
        box.exec();
        if (box.clickedButton() == show) {
            ListChangesModel changes(offer.fileEntries, offer.restoredEntries, offer.comparison,
                                     Text::tr("In %1").arg(file), Text::tr("Restored"));
            ConflictsModel conflicts(offer.conflicts);
            ChangesDialog dialog(changes, Text::tr("Unsaved Changes"), parent);
            dialog.showConflicts(conflicts, false);
            dialog.exec();
            continue;
        }
        // A box closed without an answer (the program ending) loses nothing either.
        return box.clickedButton() == discard ? JournalAnswer::Discard : JournalAnswer::Restore;
    }
}
