// A FLAC file's picture blocks as the window shows them beside the list: each picture with
// what it is, a damaged one with why, a read that stopped early with where; and the
// comment list's outcome untouched by any of it.
#include <QTemporaryDir>
#include <QTest>

#include "ByteBuilder.h"
#include "FilePicturesModel.h"
#include "TagDocument.h"
#include "TestFiles.h"

namespace {
using namespace bytes;

// Gives only the block's body; flacBlock puts the header in front. The picture's kind stays at
// PictureBlock's default, which the expected rows show as "front cover", and the 16 bytes of data
// give their "16 B".
std::string pictureBody(const QByteArray& description) {
    PictureBlock picture;
    picture.mimeType = "image/png";
    picture.description = description;
    picture.width = 7;
    picture.height = 5;
    picture.data = QByteArray("not really a png");
    return pictureBlockBytes(picture).toStdString();
}

// The stream info block comes first in a FLAC file and takes 38 bytes with its header, so after
// the 4 bytes of "fLaC" the next block starts at byte 42.
const std::string kInfo = flacBlock(0, flacStreamInfo());
// Not marked as the last block, so it fits only where another block follows; rows that end with
// the comments build their own with true.
const std::string kComments = flacBlock(4, commentBlock("v", {"TITLE=Rain"}));
}  // namespace

class TestFilePicturesModel : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void rows_data() {
        QTest::addColumn<std::string>("file");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no picture")
            << "fLaC" + kInfo + flacBlock(4, commentBlock("v", {"TITLE=Rain"}), true)
            << QStringList{} << QString() << false;
        QTest::newRow("a picture with a description")
            << "fLaC" + kInfo + flacBlock(6, pictureBody("cover of Rain")) +
                   flacBlock(4, commentBlock("v", {"TITLE=Rain"}), true)
            << QStringList{QStringLiteral(
                   "front cover, image/png, 7\u00d75, 16 B \u2014 cover of Rain")}
            << QString() << true;
        // The four bytes hold a picture type and nothing more, so the MIME type length is missing.
        // The explicit 4 matters: without it the string would stop at its first NUL and be empty.
        // The damaged block keeps its place in the order of the rows.
        QTest::newRow("a damaged picture block: said, the others shown")
            << "fLaC" + kInfo + flacBlock(6, std::string("\0\0\0\3", 4)) + kComments +
                   flacBlock(6, pictureBody(""), true)
            << QStringList{QStringLiteral(
                               "damaged picture block at byte 42: the picture block ends before "
                               "its MIME type length"),
                           QStringLiteral("front cover, image/png, 7\u00d75, 16 B")}
            << QString() << true;
        // substr cuts the picture block alone, not the whole file. The byte reported is where that
        // block starts, not where the file ends. There are no rows, yet the model must not count
        // as empty, since it has a problem to tell.
        QTest::newRow("cut off inside the metadata")
            << "fLaC" + kInfo + kComments + flacBlock(6, pictureBody(""), true).substr(0, 20)
            << QStringList{}
            << QStringLiteral(
                   "The file ends inside its metadata at byte %1: the pictures after "
                   "it cannot be read.")
                   .arg(4 + 38 + kComments.size())
            << true;
    }
    void rows() {
        QFETCH(std::string, file);
        QFETCH(QStringList, rows);
        QFETCH(QString, problem);
        QFETCH(bool, shown);
        const QString path = dir_.filePath(QStringLiteral("pictures.flac"));
        testfiles::write(path, file);
        TagDocument document;
        const LoadedTags loaded = document.read(path.toStdString());
        FilePicturesModel model;
        model.setPictures(loaded.pictures);
        QStringList found;
        for (int row = 0; row < model.rowCount(); ++row)
            found << model.index(row).data().toString();
        QCOMPARE(found, rows);
        QCOMPARE(model.problem(), problem);
        QCOMPARE(!model.isEmpty(), shown);
        // The comments are read whole, whatever the pictures after or before them are.
        QCOMPARE(loaded.outcome.status, ReadStatus::Read);
    }

    // A damaged picture block ahead of the comments leaves the list read whole.
    void aDamagedPictureChangesNothingOfTheList() {
        const QString path = dir_.filePath(QStringLiteral("damaged.flac"));
        testfiles::write(path, "fLaC" + kInfo + flacBlock(6, "garbage") +
                                   flacBlock(4, commentBlock("v", {"TITLE=Rain"}), true));
        TagDocument document;
        // The checks below ask the document, so what was read has to be taken into it first.
        document.take(document.read(path.toStdString()));
        QCOMPARE(document.lastOutcome().status, ReadStatus::Read);
        QCOMPARE(document.entries(), TagList{"TITLE=Rain"});
        // The damaged block is kept as one block, not dropped.
        QCOMPARE(document.filePictures().blocks.size(), std::size_t(1));
    }
};

QTEST_GUILESS_MAIN(TestFilePicturesModel)
#include "tst_filepicturesmodel.moc"
