#include "ValueEditorDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ValueText.h"

namespace {
// Wrapping a very long line (a picture's base64 text) costs seconds of layout.
constexpr int kWrappedLength = 64 * 1024;
}  // namespace

ValueEditorDialog::ValueEditorDialog(const QString& field, const QString& value, QWidget* parent)
    : QDialog(parent), original_(value), editor_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("valueEditor"));
    setWindowTitle(tr("Edit Value"));
    auto* name = new QLabel(field.isEmpty() ? tr("(no name)") : field, this);
    name->setObjectName(QStringLiteral("fieldName"));
    name->setTextFormat(Qt::PlainText);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    editor_->setObjectName(QStringLiteral("valueText"));
    editor_->setAccessibleName(tr("Value of %1").arg(name->text()));
    editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor_->setLineWrapMode(value.size() > kWrappedLength ? QPlainTextEdit::NoWrap
                                                           : QPlainTextEdit::WidgetWidth);
    editor_->setPlainText(editorTextOf(value));
    // Enter is a line break and Tab leaves the text, so the dialog is still theirs to
    // close from the keyboard: Ctrl+Enter and the buttons' mnemonics.
    editor_->setTabChangesFocus(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* acceptAction = new QAction(this);
    acceptAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    connect(acceptAction, &QAction::triggered, this, &QDialog::accept);
    addAction(acceptAction);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(editor_, 1);
    layout->addWidget(buttons);
    resize(560, 360);
}

QString ValueEditorDialog::value() const {
    return valueTextFromEditor(original_, editor_->toPlainText());
}
