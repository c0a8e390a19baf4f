// The German catalogue is whole: every message of the code is in it and translated,
// nothing stale is left, and each translation keeps its source's placeholders and
// mnemonic.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {
// The macro has to expand to a string literal, since it is joined with the file name at compile
// time.
const QString kCatalogue = QStringLiteral(VELMORA_TRANSLATIONS "/velmora_de.ts");
// German, like English, has a singular and one plural.
constexpr int kGermanForms = 2;

// One message element of the catalogue. An empty type means finished; translations holds one text,
// or one per plural form when numerus is set.
struct Message {
    QString context;
    QString source;
    bool numerus = false;
    QString type;
    QStringList translations;
};

// Reads in one pass, filling the last message as its child elements arrive. The error is written
// only on failure, so callers pass an empty string and check it before they use the list; after an
// XML error the messages read so far are still returned.
QList<Message> readCatalogue(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return {};
    }
    QList<Message> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QStringView element = xml.name();
        if (element == QLatin1String("name")) {
            // Stays in force for all messages up to the next name element.
            context = xml.readElementText();
        } else if (element == QLatin1String("message")) {
            Message message{context, {}, false, {}, {}};
            message.numerus = xml.attributes().value(QLatin1String("numerus")) == u"yes";
            messages.append(message);
        } else if (messages.isEmpty()) {
            // Keeps the branches below from calling last() on an empty list.
            continue;
        } else if (element == QLatin1String("source")) {
            messages.last().source = xml.readElementText();
        } else if (element == QLatin1String("translation")) {
            Message& message = messages.last();
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // A numerus translation holds numerusform elements instead of text. Reading it as text
            // would raise an XML error, so the loop goes on to those children.
            if (!message.numerus) message.translations << xml.readElementText();
        } else if (element == QLatin1String("numerusform")) {
            messages.last().translations << xml.readElementText();
        }
    }
    // An XML error also makes atEnd() true, so a broken file ends the loop and is noticed here.
    if (xml.hasError()) error = xml.errorString();
    return messages;
}

// Sorted and without duplicates, so a translation may reorder or repeat them: "%2: %1, %1" gives
// "%1" and "%2".
QStringList placeholders(const QString& text) {
    static const QRegularExpression marker(QStringLiteral("%(n|[1-9])"));
    QStringList found;
    for (const auto& match : marker.globalMatch(text)) found << match.captured();
    found.sort();
    found.removeDuplicates();
    return found;
}

// "&" before a letter marks a mnemonic; "Ogg & Flac" has none.
int mnemonics(const QString& text) {
    static const QRegularExpression marker(QStringLiteral("&\\w"));
    return static_cast<int>(text.count(marker));
}
}  // namespace

class TestCatalogue : public QObject {
    Q_OBJECT

private slots:
    void catalogueMatchesTheCode() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("velmora_de.ts"));
        QVERIFY(QFile::copy(kCatalogue, copy));
        // The copy takes over the catalogue's permissions, which may be read-only, and lupdate has
        // to write to it.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        // lupdate marks a message the code gained as unfinished and one it lost as vanished.
        QProcess lupdate;
        // lupdate works on the copy, so the test leaves the catalogue itself alone. The "@" makes
        // it read the source names from a list file.
        lupdate.start(
            QStringLiteral(VELMORA_LUPDATE),
            {QStringLiteral("-locations"), QStringLiteral("none"),
             QStringLiteral("-source-language"), QStringLiteral("en"),
             QStringLiteral("@" VELMORA_TRANSLATED_SOURCES), QStringLiteral("-ts"), copy});
        // Waits without a time limit; false here also covers a program that could not start.
        QVERIFY(lupdate.waitForFinished(-1));
        QCOMPARE(lupdate.exitCode(), 0);
        QString error;
        const QList<Message> updated = readCatalogue(copy, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!updated.isEmpty());
        for (const Message& message : updated) {
            QVERIFY2(message.type.isEmpty(),
                     qPrintable(message.type + QStringLiteral(": ") + message.source));
        }
    }

    void message_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("numerus");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("translations");
        QString error;
        const QList<Message> messages = readCatalogue(kCatalogue, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!messages.isEmpty());
        for (const Message& message : messages) {
            // The source is cut to 48 characters to keep the row names short; the column holds it
            // whole.
            QTest::addRow("%s: %s", qPrintable(message.context),
                          qPrintable(message.source.left(48)))
                << message.source << message.numerus << message.type << message.translations;
        }
    }
    void message() {
        QFETCH(QString, source);
        QFETCH(bool, numerus);
        QFETCH(QString, type);
        QFETCH(QStringList, translations);
        QCOMPARE(type, QString());
        // A numerus message needs both German forms, even if their texts are equal.
        QCOMPARE(translations.size(), numerus ? kGermanForms : 1);
        for (const QString& translation : translations) {
            QVERIFY(!translation.trimmed().isEmpty());
            QCOMPARE(placeholders(translation), placeholders(source));
            QCOMPARE(mnemonics(translation), mnemonics(source));
            QCOMPARE(translation.count(QLatin1Char('\n')), source.count(QLatin1Char('\n')));
            QCOMPARE(translation.startsWith(QLatin1Char(' ')), source.startsWith(QLatin1Char(' ')));
        }
    }
};

// Gives the test a QCoreApplication for QProcess, without needing a display.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
