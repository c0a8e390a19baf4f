#pragma once

#include <QLabel>
#include <QStringList>

// The status line's text. Where it is wider than the line, the file names in it are
// elided in their middle first, so that the start of a name and the reason after it stay
// in sight; only what still does not fit is cut at the end. The whole text is always the
// tooltip and what a screen reader reads.
class StatusLine : public QLabel {
    Q_OBJECT

public:
    explicit StatusLine(QWidget* parent = nullptr);

    // Shows text, which holds the file names paths (each as it appears in it).
    void setMessage(const QString& text, const QStringList& paths = {});
    // The whole text.
    const QString& message() const { return message_; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFitted();

    QString message_;
    QStringList paths_;
};
