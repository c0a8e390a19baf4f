#include "ValueEditorDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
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
    // The document breaks its blocks at more than line breaks (U+2029, U+FDD0, U+FDD1),
    // so an edit is measured against its text as it holds the value.
    shown_ = editorText();
    connect(editor_, &QPlainTextEdit::textChanged, this, &ValueEditorDialog::edited);
    editor_->installEventFilter(this);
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
    return valueTextFromEditor(original_, shown_, editorText());
}

// The document's text with its block breaks as "\n" and, unlike toPlainText(), every
// other character as it is (U+00A0, U+2028).
QString ValueEditorDialog::editorText() const {
    QString text = editor_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

bool ValueEditorDialog::eventFilter(QObject* object, QEvent* event) {
    // Shift+Enter would insert U+2028, which looks like a line break but is kept as a
    // character of the value; it is a line break here as Enter is.
    if (object == editor_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::InsertLineSeparator)) {
        editor_->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    return QDialog::eventFilter(object, event);
}
