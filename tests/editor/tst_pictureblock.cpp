/*
 * Checks how picture blocks, as stored in METADATA_BLOCK_PICTURE comments, are read, built and
 * described. blockOf() lays blocks out by hand, so parser and builder are both held to bytes that
 * neither of them produced. Valid blocks go both ways from one table; damaged ones are made from a
 * known block by cutting it, overwriting a length or adding bytes, and must give an exact error
 * and a default picture. The last test takes an Opus file through the tag reader, the parser and
 * the builder and expects the same entry back.
 */
#include <QTest>
#include <cstdint>

#include "PictureBlock.h"
#include "ReadSoundTags.h"
#include "SeparatorSplit.h"
#include "TestFiles.h"

namespace {
// The macro has to expand to a string literal, since QStringLiteral accepts nothing else.
const QString kFixtures = QStringLiteral(VELMORA_FIXTURES);

// Big-endian, the byte order of all numbers in a picture block: the shift runs 24, 16, 8, 0, so
// 600 (0x258) becomes 00 00 02 58.
QByteArray be32(std::uint32_t value) {
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(value >> (24 - 8 * i) & 0xFF);
    return out;
}

// A picture block written out field by field, apart from the code under test.
QByteArray blockOf(std::uint32_t type, const QByteArray& mime, const QByteArray& description,
                   std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                   std::uint32_t colours, const QByteArray& data) {
    // The three variable parts, MIME type, description and data, each follow their own 4-byte
    // length; the other numbers stand alone. The lengths come from the arguments, so a block made
    // here is consistent until a test changes it.
    return be32(type) + be32(static_cast<std::uint32_t>(mime.size())) + mime +
           be32(static_cast<std::uint32_t>(description.size())) + description + be32(width) +
           be32(height) + be32(depth) + be32(colours) +
           be32(static_cast<std::uint32_t>(data.size())) + data;
}

// 25 bytes: 4 at the start, 19 of text and 2 at the end. The parser tests need no decodable image,
// just data of a known size.
const QByteArray kJpeg = QByteArray("\xFF\xD8\xFF\xE0 not really a JPEG \xFF\xD9");
// 72 bytes in all, the base of the damaged blocks. It uses kJpeg, so it must stay below it:
// objects in one source file are initialised in the order they are defined.
const QByteArray kWhole = blockOf(3, "image/jpeg", "Cover", 600, 600, 24, 0, kJpeg);
// Where the fields of kWhole start.
constexpr qsizetype kMimeLength = 4;
// Skips the MIME length and the 10 bytes of "image/jpeg", which gives 18. These offsets are tied
// to the texts in kWhole and must change with them.
constexpr qsizetype kDescriptionLength = kMimeLength + 4 + 10;
// Skips the description length and the 5 bytes of "Cover": 18 + 4 + 5 = 27.
constexpr qsizetype kWidth = kDescriptionLength + 4 + 5;
// Width, height, depth and colours take 4 bytes each, so the data length stands at 43 and the data
// runs from 47 to the end at 72.
constexpr qsizetype kDataLength = kWidth + 16;

// kWhole with the four bytes at offset replaced by value.
QByteArray withNumber(qsizetype offset, std::uint32_t value) {
    // Works on a copy and swaps four bytes for four, so the size and the other offsets hold and
    // the changed number is the sole difference from kWhole.
    QByteArray block = kWhole;
    block.replace(offset, 4, be32(value));
    return block;
}

// Splits a patch (entries each ended by CR LF) back into entries.
TagList patchEntries(const QByteArray& patch) {
    // For "A=1\r\nB=2\r\n" the breaks are found at 3 and 8, giving two entries, and the search
    // from 10 ends the loop. Text after the last CR LF is dropped, and an entry with a CR LF
    // inside would come back as two, so it suits patches without such entries.
    TagList entries;
    qsizetype from = 0;
    for (qsizetype end; (end = patch.indexOf("\r\n", from)) >= 0; from = end + 2) {
        entries.push_back(patch.mid(from, end - from).toStdString());
    }
    return entries;
}

// The split result is dereferenced unchecked, so the entry must be one that splitEntry() can
// split. The value is returned as a string of its own, which lets build() pass a temporary entry.
std::string valueOf(const std::string& entry) { return std::string(splitEntry(entry)->value); }
}  // namespace

Q_DECLARE_METATYPE(std::string)

class TestPictureBlock : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void damaged_data();
    void damaged();
    void badBase64_data();
    void badBase64();
    // Shares the rows of parse(), so a block added there is tested in both directions.
    void build_data() { parse_data(); }
    void build();
    void typeName_data();
    void typeName();
    void sizeText_data();
    void sizeText();
    void summary_data();
    void summary();
    void extension_data();
    void extension();
    void opusenc();
};

// A row holds the raw block first and then the fields it must parse to. blockOf() receives the
// same values, so each is written twice and the two must be kept equal.
void TestPictureBlock::parse_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<uint>("type");
    QTest::addColumn<QByteArray>("mime");
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<uint>("width");
    QTest::addColumn<uint>("height");
    QTest::addColumn<uint>("depth");
    QTest::addColumn<uint>("colours");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("front cover, JPEG") << kWhole << 3u << QByteArray("image/jpeg")
                                       << QByteArray("Cover") << 600u << 600u << 24u << 0u << kJpeg;
    QTest::newRow("indexed PNG, UTF-8 description")
        << blockOf(4, "image/png", "Pochette d'\xC3\xA9t\xC3\xA9", 32, 16, 8, 256, "PNG") << 4u
        << QByteArray("image/png") << QByteArray("Pochette d'\xC3\xA9t\xC3\xA9") << 32u << 16u << 8u
        << 256u << QByteArray("PNG");
    // The shortest valid block: 8 numbers of 4 bytes, 32 bytes in all. Zero lengths are accepted,
    // for the data as well.
    QTest::newRow("every text and the data empty")
        << blockOf(0, "", "", 0, 0, 0, 0, "") << 0u << QByteArray() << QByteArray() << 0u << 0u
        << 0u << 0u << QByteArray();
    // The byte E9 opens a multi-byte sequence in UTF-8 that nothing continues here. The parser
    // must hand it on unchanged, or the block could not be rebuilt byte for byte.
    QTest::newRow("description not UTF-8, kept as bytes")
        << blockOf(3, "image/png", "caf\xE9", 1, 1, 24, 0, "x") << 3u << QByteArray("image/png")
        << QByteArray("caf\xE9") << 1u << 1u << 24u << 0u << QByteArray("x");
    // The MIME type "-->" marks the data as a link; the parser returns it like any other data.
    QTest::newRow("a URL instead of data")
        << blockOf(3, "-->", "", 0, 0, 0, 0, "https://example.org/c.jpg") << 3u << QByteArray("-->")
        << QByteArray() << 0u << 0u << 0u << 0u << QByteArray("https://example.org/c.jpg");
    // The largest values would turn negative in a signed 32-bit field, and 70000 data bytes need
    // more than a 16-bit length.
    QTest::newRow("type past the table, numbers at their largest")
        << blockOf(0xFFFFFFFF, "image/gif", "", 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                   QByteArray(70000, '\x01'))
        << 0xFFFFFFFFu << QByteArray("image/gif") << QByteArray() << 0xFFFFFFFFu << 0xFFFFFFFFu
        << 0xFFFFFFFFu << 0xFFFFFFFFu << QByteArray(70000, '\x01');
    // The explicit lengths matter: built from the literal alone, a QByteArray would stop at the
    // first NUL.
    QTest::newRow("NUL bytes in the texts")
        << blockOf(3, QByteArray("a\0b", 3), QByteArray("\0", 1), 1, 1, 1, 0, QByteArray(3, '\0'))
        << 3u << QByteArray("a\0b", 3) << QByteArray("\0", 1) << 1u << 1u << 1u << 0u
        << QByteArray(3, '\0');
}

void TestPictureBlock::parse() {
    QFETCH(QByteArray, block);
    QFETCH(uint, type);
    QFETCH(QByteArray, mime);
    QFETCH(QByteArray, description);
    QFETCH(uint, width);
    QFETCH(uint, height);
    QFETCH(uint, depth);
    QFETCH(uint, colours);
    QFETCH(QByteArray, data);
    // Goes in as base64, the form a comment value has; the last check repeats the parse on the raw
    // bytes and expects the same picture.
    const PictureParse parsed = parsePictureValue(block.toBase64().toStdString());
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    const PictureBlock& picture = parsed.picture;
    QCOMPARE(picture.type, type);
    QCOMPARE(picture.mimeType, mime);
    QCOMPARE(picture.description, description);
    QCOMPARE(picture.width, width);
    QCOMPARE(picture.height, height);
    QCOMPARE(picture.colourDepth, depth);
    QCOMPARE(picture.indexedColours, colours);
    QCOMPARE(picture.data, data);
    QVERIFY(parsePictureBlock(block).picture == picture);
}

// The rows follow the block from front to back. A number cut short is reported as the block ending
// before that field, a text or data that does not fit as running past the end. Plain literals can
// fill the QString column because Qt Test stores them as QString.
void TestPictureBlock::damaged_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("error");
    const QString mimePast = QStringLiteral("MIME type runs past the end of the picture block");
    const QString descriptionPast =
        QStringLiteral("description runs past the end of the picture block");
    const QString dataPast = QStringLiteral("picture data runs past the end of the picture block");
    QTest::newRow("empty") << QByteArray() << "the picture block ends before its picture type";
    QTest::newRow("type cut") << kWhole.first(3)
                              << "the picture block ends before its picture type";
    QTest::newRow("ends after the type")
        << kWhole.first(4) << "the picture block ends before its MIME type length";
    QTest::newRow("MIME length cut")
        << kWhole.first(6) << "the picture block ends before its MIME type length";
    // 17 bytes: the type, the length and 9 of the 10 MIME bytes.
    QTest::newRow("MIME type cut") << kWhole.first(kDescriptionLength - 1) << mimePast;
    // After the MIME length, at offset 8, 64 bytes remain. The sum makes 65, the smallest length
    // that no longer fits.
    QTest::newRow("MIME length one too many")
        << withNumber(kMimeLength, 10 + 4 + 5 + 16 + 4 + kJpeg.size() + 1) << mimePast;
    // In 32-bit arithmetic offset 8 plus this length would wrap round to 7 and seem to fit, so the
    // row fails a parser that adds before it compares.
    QTest::newRow("MIME length huge") << withNumber(kMimeLength, 0xFFFFFFFF) << mimePast;
    // The smallest value that becomes negative as a signed 32-bit number, which a plain "greater
    // than" test would let through.
    QTest::newRow("MIME length 2 GiB") << withNumber(kMimeLength, 0x80000000) << mimePast;
    QTest::newRow("ends after the MIME type")
        << kWhole.first(kDescriptionLength)
        << "the picture block ends before its description length";
    QTest::newRow("description cut") << kWhole.first(kWidth - 1) << descriptionPast;
    // Same boundary for the description: 50 bytes remain after its length, and the sum makes 51.
    QTest::newRow("description length one too many")
        << withNumber(kDescriptionLength, 5 + 16 + 4 + kJpeg.size() + 1) << descriptionPast;
    QTest::newRow("description length huge")
        << withNumber(kDescriptionLength, 0xFFFFFFFF) << descriptionPast;
    // Here the description is complete and nothing follows, so the error moves on to the next
    // field. The cuts below go forward by 4 bytes, one number at a time.
    QTest::newRow("ends before the width")
        << kWhole.first(kWidth) << "the picture block ends before its width";
    QTest::newRow("ends before the height")
        << kWhole.first(kWidth + 4) << "the picture block ends before its height";
    QTest::newRow("ends before the colour depth")
        << kWhole.first(kWidth + 8) << "the picture block ends before its colour depth";
    QTest::newRow("ends before the number of colours")
        << kWhole.first(kWidth + 12) << "the picture block ends before its number of colours";
    QTest::newRow("ends before the data length")
        << kWhole.first(kDataLength) << "the picture block ends before its picture data length";
    QTest::newRow("data length cut")
        << kWhole.first(kDataLength + 3) << "the picture block ends before its picture data length";
    QTest::newRow("data cut") << kWhole.first(kWhole.size() - 1) << dataPast;
    QTest::newRow("data length one too many")
        << withNumber(kDataLength, static_cast<std::uint32_t>(kJpeg.size() + 1)) << dataPast;
    QTest::newRow("data length huge") << withNumber(kDataLength, 0xFFFFFFFF) << dataPast;
    QTest::newRow("data length 2 GiB") << withNumber(kDataLength, 0x80000000) << dataPast;
    // A block must end exactly with its data. The count is part of the message, with singular and
    // plural wording.
    QTest::newRow("one byte after the data")
        << kWhole + QByteArray(1, '\0') << "1 byte follows the picture data";
    QTest::newRow("bytes after the data")
        << kWhole + QByteArray("abc") << "3 bytes follow the picture data";
    // The block keeps its 72 bytes while the length says 24 instead of 25, so the last data byte
    // is left over.
    QTest::newRow("data length one too few")
        << withNumber(kDataLength, static_cast<std::uint32_t>(kJpeg.size() - 1))
        << "1 byte follows the picture data";
}

void TestPictureBlock::damaged() {
    QFETCH(QByteArray, block);
    QFETCH(QString, error);
    const PictureParse parsed = parsePictureValue(block.toBase64().toStdString());
    // The error comes first, so a failing row shows the text that was given instead.
    QCOMPARE(parsed.error, error);
    QVERIFY(!parsed.ok());
    // On failure no field read before the damage may remain: a block cut in its data has a valid
    // type and size by then, yet the picture must equal a default one.
    QVERIFY(parsed.picture == PictureBlock{});
    QCOMPARE(parsePictureBlock(block).error, error);
}

void TestPictureBlock::badBase64_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<QString>("error");
    // 72 bytes divide evenly by 3, so this is 96 characters without any padding.
    const std::string whole = kWhole.toBase64().toStdString();
    // No characters is a valid length for base64, so the complaint comes from the block parser.
    QTest::newRow("empty: base64 of nothing")
        << std::string() << "the picture block ends before its picture type";
    QTest::newRow("length not a multiple of 4")
        << whole.substr(0, 7) << "not base64: its length is not a multiple of 4";
    QTest::newRow("padding left out")
        << std::string("AAAAAw") << "not base64: its length is not a multiple of 4";
    // Characters are counted from 1, so the space at index 4 is character 5. The whole text is 101
    // characters long, which is no multiple of 4 either: the bad character must be reported ahead
    // of the length.
    QTest::newRow("a space") << "AAAA " + whole << "not base64: byte 0x20 at character 5";
    QTest::newRow("a line break inside")
        << whole.substr(0, 8) + "\n" + whole.substr(8) << "not base64: byte 0x0a at character 9";
    // Comes to character 97, right after the 96 valid ones. Line ends are not trimmed.
    QTest::newRow("CR LF at the end")
        << whole + "\r\n"
        << QStringLiteral("not base64: byte 0x0d at character %1").arg(whole.size() + 1);
    // A visible character is quoted in the message, while spaces, control characters and non-ASCII
    // bytes are given in hex.
    QTest::newRow("URL-safe alphabet") << std::string("AA-_") << "not base64: \"-\" at character 3";
    // Positions count bytes, not letters: the two-byte letter starts at the third byte and its
    // first byte is the one named.
    QTest::newRow("a non-ASCII letter")
        << std::string("AA\xC3\xA9") << "not base64: byte 0xc3 at character 3";
    QTest::newRow("a NUL") << std::string("AA\0A", 4) << "not base64: byte 0x00 at character 3";
    QTest::newRow("padding in the middle")
        << std::string("AA==AAAA") << "not base64: \"=\" before the end";
    // Five characters, yet the padding is reported and not the length, so that check comes first
    // as well.
    QTest::newRow("padding then a letter")
        << std::string("AAA=A") << "not base64: \"=\" before the end";
    QTest::newRow("\"=\" then a letter at the end")
        << std::string("AA=A") << "not base64: \"=\" before the end";
    // At most two "=" may end the text: a group of four needs two characters to make up one byte.
    QTest::newRow("three \"=\"") << std::string("A===") << "not base64: \"=\" before the end";
    QTest::newRow("only padding") << std::string("====") << "not base64: \"=\" before the end";
    // Eight characters less two of padding give 4 bytes, just enough for the type, so the base64
    // passes and the block parser reports the next field.
    QTest::newRow("valid base64 of a short block")
        << std::string("AAAAAw==") << "the picture block ends before its MIME type length";
}

void TestPictureBlock::badBase64() {
    QFETCH(std::string, text);
    QFETCH(QString, error);
    const PictureParse parsed = parsePictureValue(text);
    QCOMPARE(parsed.error, error);
    QVERIFY(parsed.picture == PictureBlock{});
}

void TestPictureBlock::build() {
    QFETCH(QByteArray, block);
    QFETCH(uint, type);
    QFETCH(QByteArray, mime);
    QFETCH(QByteArray, description);
    QFETCH(uint, width);
    QFETCH(uint, height);
    QFETCH(uint, depth);
    QFETCH(uint, colours);
    QFETCH(QByteArray, data);
    // Aggregate initialisation goes by position, so this list depends on the order in which
    // PictureBlock declares its fields.
    const PictureBlock picture{type, mime, description, width, height, depth, colours, data};
    // Three layers, one on top of the other: the raw block, its base64, and the full comment with
    // its name. Checking them apart shows which one went wrong.
    QCOMPARE(pictureBlockBytes(picture), block);
    QCOMPARE(pictureValue(picture), block.toBase64());
    QCOMPARE(pictureEntry(picture), "METADATA_BLOCK_PICTURE=" + block.toBase64().toStdString());
    // Closes the circle: what the builder writes, the parser must read back as an equal picture.
    QVERIFY(parsePictureValue(valueOf(pictureEntry(picture))).picture == picture);
}

void TestPictureBlock::typeName_data() {
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0u << "other";
    QTest::newRow("1") << 1u << "32x32 pixels file icon";
    QTest::newRow("2") << 2u << "other file icon";
    QTest::newRow("3") << 3u << "front cover";
    QTest::newRow("4") << 4u << "back cover";
    QTest::newRow("5") << 5u << "leaflet page";
    QTest::newRow("6") << 6u << "media (e.g. label side of CD)";
    QTest::newRow("7") << 7u << "lead artist/lead performer/soloist";
    QTest::newRow("8") << 8u << "artist/performer";
    QTest::newRow("9") << 9u << "conductor";
    QTest::newRow("10") << 10u << "band/orchestra";
    QTest::newRow("11") << 11u << "composer";
    QTest::newRow("12") << 12u << "lyricist/text writer";
    QTest::newRow("13") << 13u << "recording location";
    QTest::newRow("14") << 14u << "during recording";
    QTest::newRow("15") << 15u << "during performance";
    QTest::newRow("16") << 16u << "movie/video screen capture";
    QTest::newRow("17") << 17u << "a bright coloured fish";
    QTest::newRow("18") << 18u << "illustration";
    QTest::newRow("19") << 19u << "band/artist logotype";
    QTest::newRow("20") << 20u << "publisher/studio logotype";
    // The names end at 20; from here on the number itself is shown. The largest type must print as
    // 4294967295 and not as -1.
    QTest::newRow("21, reserved") << 21u << "picture type 21";
    QTest::newRow("largest") << 0xFFFFFFFFu << "picture type 4294967295";
}

void TestPictureBlock::typeName() {
    QFETCH(uint, type);
    QFETCH(QString, name);
    QCOMPARE(pictureTypeName(type), name);
}

void TestPictureBlock::sizeText_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << qint64(0) << "0 B";
    QTest::newRow("under 1 KB") << qint64(1023) << "1023 B";
    QTest::newRow("1 KB") << qint64(1024) << "1 KB";
    // 1535 / 1024 is just under 1.5 and rounds to 1, while 1536 is exactly 1.5 and rounds up to 2.
    QTest::newRow("1.49 KB rounds down") << qint64(1535) << "1 KB";
    QTest::newRow("1.5 KB rounds up") << qint64(1536) << "2 KB";
    QTest::newRow("45 KB") << qint64(45 * 1024 + 300) << "45 KB";
    // The unit is chosen from the byte count before rounding: 1048575 is still below 1 MiB, so it
    // stays in KB although it rounds to 1024.
    QTest::newRow("just under 1 MiB") << qint64(1024 * 1024 - 1) << "1024 KB";
    QTest::newRow("1 MiB") << qint64(1024 * 1024) << "1.0 MB";
    QTest::newRow("1.3 MB") << qint64(1363149) << "1.3 MB";
    // 1310720 bytes are exactly 1.25 MiB; the extra 11000 make it about 1.26, clear of the tie
    // between 1.2 and 1.3.
    QTest::newRow("1.25 MB rounds to one decimal") << qint64(1310720 + 11000) << "1.3 MB";
    QTest::newRow("15.9 MB") << qint64(16672358) << "15.9 MB";
}

void TestPictureBlock::sizeText() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(pictureSizeText(bytes), text);
}

void TestPictureBlock::summary_data() {
    QTest::addColumn<uint>("type");
    QTest::addColumn<QByteArray>("mime");
    QTest::addColumn<uint>("width");
    QTest::addColumn<uint>("height");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QString>("summary");
    QTest::newRow("front cover JPEG")
        << 3u << QByteArray("image/jpeg") << 600u << 600u << qsizetype(45 * 1024)
        << QString::fromUtf8("front cover, image/jpeg, 600\u00D7600, 45 KB");
    QTest::newRow("back cover PNG, 1.3 MB")
        << 4u << QByteArray("image/png") << 1920u << 1080u << qsizetype(1363149)
        << QString::fromUtf8("back cover, image/png, 1920\u00D71080, 1.3 MB");
    QTest::newRow("small icon in bytes")
        << 1u << QByteArray("image/png") << 32u << 32u << qsizetype(700)
        << QString::fromUtf8("32x32 pixels file icon, image/png, 32\u00D732, 700 B");
    // With width and height both 0 the dimensions are left out, along with their comma.
    QTest::newRow("size unknown") << 0u << QByteArray("image/gif") << 0u << 0u << qsizetype(10)
                                  << "other, image/gif, 10 B";
    // An empty MIME type is dropped in the same way, so no empty part appears between two commas.
    QTest::newRow("no MIME type") << 3u << QByteArray() << 2u << 1u << qsizetype(0)
                                  << QString::fromUtf8("front cover, 2\u00D71, 0 B");
    QTest::newRow("reserved type")
        << 99u << QByteArray("image/webp") << 1u << 1u << qsizetype(1)
        << QString::fromUtf8("picture type 99, image/webp, 1\u00D71, 1 B");
}

void TestPictureBlock::summary() {
    QFETCH(uint, type);
    QFETCH(QByteArray, mime);
    QFETCH(uint, width);
    QFETCH(uint, height);
    QFETCH(qsizetype, size);
    QFETCH(QString, summary);
    PictureBlock picture;
    picture.type = type;
    picture.mimeType = mime;
    picture.width = width;
    picture.height = height;
    // Set although no expected text mentions it: the summary must not show the colour depth.
    picture.colourDepth = 24;
    // Just the number of bytes matters for the summary, so the filler can be anything.
    picture.data = QByteArray(size, 'p');
    QCOMPARE(pictureSummary(picture), summary);
}

void TestPictureBlock::extension_data() {
    QTest::addColumn<QByteArray>("mime");
    QTest::addColumn<QString>("extension");
    QTest::newRow("JPEG") << QByteArray("image/jpeg") << ".jpg";
    QTest::newRow("JPEG, unregistered name") << QByteArray("image/jpg") << ".jpg";
    QTest::newRow("PNG") << QByteArray("image/png") << ".png";
    QTest::newRow("GIF") << QByteArray("image/gif") << ".gif";
    QTest::newRow("WebP") << QByteArray("image/webp") << ".webp";
    // MIME types are compared without regard to case.
    QTest::newRow("any case") << QByteArray("Image/PNG") << ".png";
    QTest::newRow("other image") << QByteArray("image/bmp") << ".bin";
    QTest::newRow("URL") << QByteArray("-->") << ".bin";
    QTest::newRow("empty") << QByteArray() << ".bin";
    // The whole text has to match: parameters are not stripped, so this falls back to .bin like an
    // unknown type.
    QTest::newRow("with parameters") << QByteArray("image/png; x=y") << ".bin";
}

void TestPictureBlock::extension() {
    QFETCH(QByteArray, mime);
    QFETCH(QString, extension);
    QCOMPARE(pictureFileExtension(mime), extension);
}

// opusenc --picture, read back by the project's reader: the entry equals the one the
// fixture script builds from the picture's parts, parses to them, and is built again
// byte for byte.
void TestPictureBlock::opusenc() {
    const QString path = kFixtures + QStringLiteral("/opus-picture.opus");
    TagList list;
    // The tags are read into list; the status is checked before the list is used, so a failed read
    // is reported as such.
    const ReadOutcome outcome =
        readSoundTags(soundFormatOf(path.toStdString()), path.toStdString(), list);
    QCOMPARE(outcome.status, ReadStatus::Read);
    QCOMPARE(list, patchEntries(testfiles::read(
                       kFixtures + QStringLiteral("/expected/opus-picture.opus.patch"))));

    // Has to come before list[2], which would be out of range in a shorter list.
    QCOMPARE(list.size(), std::size_t{4});
    const std::string& entry = list[2];
    QVERIFY(entry.starts_with("METADATA_BLOCK_PICTURE="));
    const PictureParse parsed = parsePictureValue(valueOf(entry));
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    const PictureBlock& picture = parsed.picture;
    QCOMPARE(picture.type, 3u);
    QCOMPARE(picture.mimeType, QByteArray("image/png"));
    QCOMPARE(QString::fromUtf8(picture.description), QString::fromUtf8("Pochette d'\u00E9t\u00E9"));
    // The picture's own header is compared with the same numbers below. In a PNG they start at
    // byte 16, after the 8-byte signature and the 4-byte length and 4-byte type of the IHDR chunk,
    // and are big-endian, so be32() fits them too.
    QCOMPARE(picture.width, 4u);
    QCOMPARE(picture.height, 3u);
    QCOMPARE(picture.colourDepth, 24u);
    QCOMPARE(picture.indexedColours, 0u);
    QCOMPARE(picture.data.size(), 96);
    QVERIFY(picture.data.startsWith("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR"));
    // The PNG's own width and height, as the IHDR chunk holds them.
    QCOMPARE(picture.data.mid(16, 8), be32(4) + be32(3));
    // The IEND chunk's type and checksum are the last bytes of a PNG, so finding them at the end
    // shows that the data was not cut short.
    QVERIFY(picture.data.endsWith(QByteArray("IEND\xAE\x42\x60\x82")));
    QCOMPARE(pictureSummary(picture), QString::fromUtf8("front cover, image/png, 4\u00D73, 96 B"));
    // Compares the full text, name and base64 included, so the builder must choose the same field
    // order, lengths and padding as the program that wrote the file.
    QCOMPARE(pictureEntry(picture), entry);
}

// These tests need no event loop, so main is made without an application object.
QTEST_APPLESS_MAIN(TestPictureBlock)
#include "tst_pictureblock.moc"
