#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

// Edits one value whole: multi-line, line breaks shown as line breaks, no length limit.
// What the user did not edit comes back as it was, line breaks (CR LF, LF or CR) and
// characters the editor shows as line breaks or spaces included.
class ValueEditorDialog : public QDialog {
    Q_OBJECT

public:
    ValueEditorDialog(const QString& field, const QString& value, QWidget* parent = nullptr);

    // The value as edited.
    QString value() const;

signals:
    // The text was edited (value() says what it gives, when asked).
    void edited();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QString editorText() const;

    QString original_;
    QString shown_;
    QPlainTextEdit* editor_;
};
