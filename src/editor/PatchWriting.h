#pragma once

#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class TagDocument;

// One Write patch, as a sequence the window walks: the questions to ask before the list
// is written (each with the rows or size it names), the file to choose, then the
// question about the file chosen, and the outcome. The window shows what is asked and
// passes the answers back; every decision is taken here.
class PatchWriting {
    Q_DECLARE_TR_FUNCTIONS(PatchWriting)

public:
    // Built with designated initialisers, naming only the fields of its kind.
    struct Question {
        enum class Kind {
            PartialList,     // the list was not read whole
            InvalidEntries,  // rows the user added or changed are not valid Vorbis comments
            LineBreaks,      // entries hold line breaks, each of which splits a patch line
            CommentSize,     // the sound file could not take the comments back
            ReplaceFile,     // the file chosen exists and is not a patch
        };
        Kind kind = Kind::PartialList;
        QString text;
        // What the status line says when the answer is No.
        QString whyNot;
        // The rows the question is about: InvalidEntries and LineBreaks only.
        std::vector<int> rows = {};
        // The comment block's size in bytes: CommentSize only.
        std::uint64_t size = 0;
    };
    enum class State {
        Asking,        // question() waits for answer()
        ChoosingFile,  // the save dialog, proposing proposedName(), waits for chooseFile()
        Written,       // message() is the status line's sentence
        NotWritten,    // a question was answered No; message() says why, for a while
        Refused,       // the file chosen is a sound file; message() says so in a box
        Failed,        // the write failed; message() names the file and the reason
        Cancelled,     // the save dialog was cancelled
    };

    explicit PatchWriting(TagDocument& document);

    State state() const { return state_; }
    bool finished() const { return state_ != State::Asking && state_ != State::ChoosingFile; }
    const Question& question() const { return questions_.front(); }
    std::string proposedName() const;
    QString message() const { return message_; }

    void answer(bool yes);
    // chosen is the file as the save dialog gives it, a whole path.
    void chooseFile(const QString& chosen);
    void cancel();

private:
    void next();
    void write();

    TagDocument& document_;
    std::deque<Question> questions_;
    State state_ = State::Asking;
    bool fileChosen_ = false;
    QString chosen_;
    std::string fileName_;
    QString message_;
};
