// The upload address's parts, the request's exact bytes, the boundary, the
// file name parameter, the reply's status past its interim answers and the
// order of the five uploads.

#include "core/sharing/UploadRequest.h"
#include "core/sharing/UploadRequestStream.h"
#include "core/sharing/UploadSteps.h"
#include "core/sharing/UrlHelper.h"

#include "tests/support/ScriptedServices.h"

#include <QFile>

#include <tuple>

namespace {

// One expected split per address; Port is 0 where no port is given or its text is not all digits,
// and -1 where it is all digits but names 0 or a value above 65535.
struct UrlCase {
    const char *name;
    const char *url;
    const char *scheme, *host;
    int port;
    const char *path, *query;
};

// The host runs to the first slash, so a colon or question mark after that slash belongs to the
// path, and one before it belongs to the host; the path is "/" when the address has none.
TEST(ParseUrl, SplitsEveryKindOfAddress)
{
    const UrlCase cases[] = {
        {"service address", "http://share.example/VSH-APRV/post_dump.php", "http", "share.example", 0,
         "/VSH-APRV/post_dump.php", ""},
        {"port and query", "http://h:8080/x.php?a=1", "http", "h", 8080, "/x.php", "a=1"},
        {"port not a number", "http://h:80a/x", "http", "h", 0, "/x", ""},
        {"port with a sign", "http://h:+80/x", "http", "h", 0, "/x", ""},
        {"port with a blank", "http://h: 80/x", "http", "h", 0, "/x", ""},
        {"port with a point", "http://h:80.5/x", "http", "h", 0, "/x", ""},
        {"empty port", "http://h:/x", "http", "h", 0, "/x", ""},
        {"leading zeros", "http://h:0080/x", "http", "h", 80, "/x", ""},
        {"highest port", "http://h:65535/x", "http", "h", 65535, "/x", ""},
        {"port 0", "http://h:0/x", "http", "h", -1, "/x", ""},
        {"port above 65535", "http://h:65536/x", "http", "h", -1, "/x", ""},
        {"port past 64 bits", "http://h:99999999999999999999999/x", "http", "h", -1, "/x", ""},
        {"no slash after the host keeps the port in it", "http://h:8080", "http", "h:8080", 0, "/", ""},
        {"no scheme", "h/x?y", "", "h", 0, "/x", "y"},
        {"second question mark stays in the query", "http://h/p?a?b", "http", "h", 0, "/p", "a?b"},
        {"colon after the slash is no port", "http://h/p:1", "http", "h", 0, "/p:1", ""},
        {"question mark before the slash is part of the host", "http://h?x/y", "http", "h?x", 0, "/y", ""},
        {"empty query", "http://h/p?", "http", "h", 0, "/p", ""},
        {"scheme only", "http://", "http", "", 0, "/", ""},
        {"empty", "", "", "", 0, "/", ""},
        {"no host before the slash", "http:///x", "http", "", 0, "/x", ""},
    };
    for (const UrlCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each field is checked on its own, so a trace names the case and the one part that
        // differs.
        const UrlParts parts = ParseUrl(QString::fromUtf8(c.url));
        EXPECT_EQ(parts.Scheme, QString::fromUtf8(c.scheme));
        EXPECT_EQ(parts.Host, QString::fromUtf8(c.host));
        EXPECT_EQ(parts.Port, c.port);
        EXPECT_EQ(parts.Path, QString::fromUtf8(c.path));
        EXPECT_EQ(parts.Query, QString::fromUtf8(c.query));
    }
}

// A fixed 32-character boundary makes the request's bytes predictable, so whole requests can be
// compared byte for byte.
const QString kBoundary = QStringLiteral("AbCdEfGhIjKlMnOpQrStUvWxYz012345");

// Builds the request with the field name "file", the octet-stream type and kBoundary, the same for
// every test that calls it.
QByteArray requestFor(const QByteArray &data, const char *url, const QString &fileName)
{
    return BuildUploadRequest(data, ParseUrl(QString::fromUtf8(url)), QStringLiteral("file"), fileName,
                              QStringLiteral("application/octet-stream"), kBoundary);
}

TEST(BuildUploadRequest, ZeroByteFileGivesTheExactRequest)
{
    // The request line keeps the "?" even with an empty query. Content-Length counts the body from
    // the first boundary line to the closing one: 36 + 63 for the disposition line + 40 for the
    // part's type + 2 + 0 data + 38 for the closing boundary = 179.
    const QByteArray expected = "POST /VSH-APRV/post_dump.php? HTTP/1.0\r\n"
                                "Host: share.example\r\n"
                                "Content-Type: multipart/form-data, boundary=AbCdEfGhIjKlMnOpQrStUvWxYz012345\r\n"
                                "Content-Length: 179\r\n"
                                "\r\n"
                                "--AbCdEfGhIjKlMnOpQrStUvWxYz012345\r\n"
                                "Content-Disposition: form-data; name=\"file\"; filename=\"U.zip\"\r\n"
                                "Content-Type: application/octet-stream\r\n"
                                "\r\n"
                                "\r\n--AbCdEfGhIjKlMnOpQrStUvWxYz012345--";
    EXPECT_EQ(requestFor({}, "http://share.example/VSH-APRV/post_dump.php", QStringLiteral("U.zip")), expected);
}

TEST(BuildUploadRequest, BinaryFileGoesUnchangedAndPortStaysOutOfHost)
{
    // CR LF, NUL, 0xFF and a piece of the boundary text are all copied into the body as they are,
    // and counted: 179 + 16 more name bytes + 11 data bytes = 206.
    const QByteArray data("\r\n\0\xff\r--AbCd\n", 11);
    const QString name = QStringLiteral("Optional Comment\u00e9.txt"); // é is one byte in Windows-1252
    const QByteArray expected = QByteArray("POST /x.php?a=1 HTTP/1.0\r\n"
                                           "Host: 127.0.0.1\r\n"
                                           "Content-Type: multipart/form-data, boundary=AbCdEfGhIjKlMnOpQrStUvWxYz012345\r\n"
                                           "Content-Length: 206\r\n"
                                           "\r\n"
                                           "--AbCdEfGhIjKlMnOpQrStUvWxYz012345\r\n"
                                           "Content-Disposition: form-data; name=\"file\"; filename=\"Optional Comment\xe9.txt\"\r\n"
                                           "Content-Type: application/octet-stream\r\n"
                                           "\r\n")
        + data + "\r\n--AbCdEfGhIjKlMnOpQrStUvWxYz012345--";
    // Port 8080 is dropped from the Host line, and the query "a=1" follows the "?" on the request
    // line.
    const QByteArray request = requestFor(data, "http://127.0.0.1:8080/x.php?a=1", name);
    EXPECT_EQ(request, expected);
}

// CR, LF, the double quote, tab, NUL and DEL each become '_', while ';' and '\' pass unchanged.
TEST(BuildUploadRequest, FileNameParameterCannotBreakTheHeaderLine)
{
    const struct {
        const char *name;
        QString fileName;
        QString sent;
    } cases[] = {
        {"CR LF", QStringLiteral("a\r\nContent-Type: x.txt"), QStringLiteral("a__Content-Type: x.txt")},
        {"double quote", QStringLiteral("say \"hi\".txt"), QStringLiteral("say _hi_.txt")},
        {"tab, NUL and DEL", QStringLiteral("a\tb") + QChar(0) + QStringLiteral("c\x7f.txt"), QStringLiteral("a_b_c_.txt")},
        {"default comment", QStringLiteral("Optional Comment.txt"), QStringLiteral("Optional Comment.txt")},
        {"empty comment", QStringLiteral(".txt"), QStringLiteral(".txt")},
        {"semicolon and backslash stay", QStringLiteral("a;b\\c.txt"), QStringLiteral("a;b\\c.txt")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UploadFileNameParameter(c.fileName), c.sent);
        const QByteArray request = requestFor("x", "http://h/p", c.fileName);
        EXPECT_TRUE(request.contains("; filename=\"" + c.sent.toLatin1() + "\"\r\nContent-Type: application/octet-stream\r\n"));
        // Request line, Host, Content-Type, Content-Length, blank line, boundary line,
        // disposition, part type, blank line and the line end before the closing boundary make 10;
        // a CR LF that got through from the name would raise the count.
        EXPECT_EQ(request.count("\r\n"), 10) << "one line per header field and part header";
    }
}

// CoreTest supplies the scripted random source whose queued draws the first test feeds.
class MakeBoundaryTest : public CoreTest {};

TEST_F(MakeBoundaryTest, OneDrawPerCharacterOverAllSixtyTwo)
{
    // The edges of each run of characters, and the largest draw below 1.
    for (double r : {0.0, 25.999 / 62, 26.5 / 62, 51.999 / 62, 52.5 / 62, 0.99999999, 1.0, -0.1})
        random.values.enqueue(r);
    // Each draw r picks character r * 62 from A-Z, a-z, 0-9: 0 gives 'A', 25.999/62 gives 'Z',
    // 26.5/62 gives 'a', 52.5/62 gives '0', 0.99999999 gives '9'; 1.0 stays at '9' and -0.1 at
    // 'A', so a draw outside [0, 1) lands on an end.
    EXPECT_EQ(MakeBoundary(8), QStringLiteral("AZaz099A"));
    EXPECT_TRUE(random.values.isEmpty());
    // The scripted source's constant answer gives a boundary at once.
    EXPECT_EQ(MakeBoundary(32), QString(32, u'f'));
}

// With the real source, two boundaries drawn one after the other are expected to differ, and each
// character is checked to be a letter or digit.
TEST_F(MakeBoundaryTest, TwoRealBoundariesDiffer)
{
    services().random = realServices().random;
    const QString first = MakeBoundary(32);
    const QString second = MakeBoundary(32);
    EXPECT_EQ(first.size(), 32);
    EXPECT_NE(first, second);
    for (QChar c : first + second)
        EXPECT_TRUE((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) << int(c.unicode());
}

// Without a boundary argument BuildUploadRequest draws its own; both requests have the same length
// because every boundary has 32 characters, yet their bytes differ.
TEST_F(MakeBoundaryTest, EachRequestDrawsItsOwnBoundary)
{
    services().random = realServices().random;
    const UrlParts url = ParseUrl(QStringLiteral("http://h/p"));
    const QByteArray a = BuildUploadRequest("x", url, QStringLiteral("file"), QStringLiteral("U.zip"),
                                            QStringLiteral("application/octet-stream"));
    const QByteArray b = BuildUploadRequest("x", url, QStringLiteral("file"), QStringLiteral("U.zip"),
                                            QStringLiteral("application/octet-stream"));
    EXPECT_EQ(a.size(), b.size());
    EXPECT_NE(a, b);
}

// The frame is built from the file's size alone, so the file's bytes can be sent between head and
// tail without being held in the request.
TEST(BuildUploadRequest, TheFrameIsTheRequestAroundTheFile)
{
    const UrlParts url = ParseUrl(QStringLiteral("http://127.0.0.1:8080/x.php?a=1"));
    // An empty file, one holding CR LF and a boundary fragment, and a 70000-byte file all frame to
    // the same bytes as the whole request.
    for (const QByteArray &data : {QByteArray(), QByteArray("\r\n--AbCd", 8), QByteArray(70000, '\xff')}) {
        SCOPED_TRACE(data.size());
        const UploadRequestFrame frame = BuildUploadRequestFrame(data.size(), url, QStringLiteral("file"), QStringLiteral("U.zip"),
                                                                 QStringLiteral("application/octet-stream"), kBoundary);
        EXPECT_EQ(frame.head + data + frame.tail, requestFor(data, "http://127.0.0.1:8080/x.php?a=1", QStringLiteral("U.zip")));
        // The tail is the line end, "--", the boundary and "--": 4 + 32 + 2 = 38 bytes for any
        // file.
        EXPECT_EQ(frame.tail, QByteArray("\r\n--AbCdEfGhIjKlMnOpQrStUvWxYz012345--"));
        EXPECT_TRUE(frame.head.endsWith("Content-Type: application/octet-stream\r\n\r\n"));
    }
}

class UploadRequestStreamTest : public CoreTest {
protected:
    QString write(const QByteArray &bytes) { return writeTempFile(QStringLiteral("U.zip"), bytes); }
    // Opens `path` and frames it as the upload does.
    [[nodiscard]] FileResult open(UploadRequestStream &stream, const QString &path)
    {
        // The frame is set only once the open succeeds, since it needs the size that opening the
        // file gives.
        FileResult opened = stream.open(path);
        if (opened)
            stream.setFrame(BuildUploadRequestFrame(stream.fileSize(), ParseUrl(QStringLiteral("http://h/p")),
                                                    QStringLiteral("file"), QStringLiteral("U.zip"),
                                                    QStringLiteral("application/octet-stream"), kBoundary));
        return opened;
    }
};

TEST_F(UploadRequestStreamTest, GivesTheRequestInBlocksOrSaysWhyItCannotOpenTheFile)
{
    // Five bytes repeated 2001 times make 10005, a size that fills no block size under test
    // exactly.
    const QByteArray data = QByteArray("PK\0\r\n", 5).repeated(2001); // 10005 bytes
    const QString path = write(data);
    // Blocks of 1, 4096, exactly the file's size and larger than the file cover each way a last
    // file block can end.
    for (qint64 block : {1, 4096, 10005, 1 << 20}) {
        SCOPED_TRACE(block);
        UploadRequestStream stream;
        ASSERT_TRUE(open(stream, path));
        EXPECT_EQ(stream.fileSize(), data.size());
        QByteArray all;
        QList<qsizetype> sizes;
        // Each read must bring bytes and advance position() by exactly what it gave.
        while (!stream.atEnd()) {
            const FileRead next = stream.next(block);
            ASSERT_TRUE(next) << next.error.toStdString();
            ASSERT_FALSE(next.value.isEmpty());
            all += next.value;
            sizes << next.value.size();
            EXPECT_EQ(stream.position(), all.size());
        }
        EXPECT_EQ(all, requestFor(data, "http://h/p", QStringLiteral("U.zip")));
        EXPECT_EQ(stream.size(), all.size());
        // The head, the file's blocks, the tail.
        ASSERT_EQ(sizes.size(), 2 + (data.size() + block - 1) / block);
        EXPECT_EQ(sizes.last(), 38);
        for (qsizetype i = 1; i + 1 < sizes.size(); ++i)
            EXPECT_EQ(sizes[i], std::min<qint64>(block, data.size() - (i - 1) * block));
        // Past the end a read still succeeds, with no bytes.
        const FileRead after = stream.next(block);
        EXPECT_TRUE(after && after.value.isEmpty());
    }

    UploadRequestStream stream;
    // A missing file fails at open with a message naming the path.
    const FileResult missing = stream.open(tempPath(QStringLiteral("none.zip")));
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error, QStringLiteral("Could not read %1: the file does not exist").arg(tempPath(QStringLiteral("none.zip"))));
    // The temporary folder itself is refused as not a regular file.
    const FileResult folder = stream.open(temp.path());
    EXPECT_FALSE(folder);
    EXPECT_TRUE(folder.error.endsWith(QStringLiteral(": it is not a regular file"))) << folder.error.toStdString();
}

// A file that grows or shrinks after it was opened, before any of its bytes,
// between two blocks or after the last: the stream fails at once, never gives
// more than it announced, and stays failed.
TEST_F(UploadRequestStreamTest, AFileThatChangesSizeEndsTheStream)
{
    // 30000 bytes in 10000-byte reads give the head, then three file blocks; blocksBefore 3 means
    // all file bytes went out and the next read would be the tail.
    const QByteArray data(30000, 'x');
    const struct {
        const char *name;
        int blocksBefore; // file blocks given out before the change
        qint64 newSize;
    } cases[] = {
        {"grows before its first block", 0, 30001},
        {"shrinks before its first block", 0, 100},
        {"grows between blocks", 1, 40000},
        {"shrinks between blocks", 2, 20000},
        {"is emptied between blocks", 1, 0},
        {"grows after its last block", 3, 30001},
        {"shrinks after its last block", 3, 29999},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(data);
        UploadRequestStream stream;
        ASSERT_TRUE(open(stream, path));
        // The announced size is the whole request, head, file and tail, reckoned from the size at
        // open.
        const qint64 announced = stream.size();
        // The first read is the head, given whole.
        ASSERT_TRUE(stream.next(10000)); // the head
        for (int i = 0; i < c.blocksBefore; ++i)
            ASSERT_TRUE(stream.next(10000));
        // The file on disk changes size after the stream has framed it.
        ASSERT_TRUE(QFile::resize(path, c.newSize));
        const qint64 given = stream.position();
        const FileRead failed = stream.next(10000);
        EXPECT_FALSE(failed);
        EXPECT_TRUE(failed.value.isEmpty());
        EXPECT_EQ(failed.error, QStringLiteral("Could not read %1: it changed size while it was sent").arg(path));
        // A failed read gives nothing and leaves the position where it was, below the announced
        // size, so the tail never follows.
        EXPECT_EQ(stream.position(), given);
        EXPECT_LT(stream.position(), announced);
        // Once failed, the stream does not recover, not even when the file's size is back to what
        // was announced.
        EXPECT_FALSE(stream.next(10000)) << "it stays failed";
        ASSERT_TRUE(QFile::resize(path, data.size()));
        EXPECT_FALSE(stream.next(10000)) << "even once the size is back";
    }
}

// The status of a reply, its interim answers skipped, as the upload reads it
// from the start it keeps; and whether that start says all the status can say.
TEST(ReadReplyStatus, JudgesTheFinalAnswerPastEveryInterimOneWithinTheBound)
{
    // A 100 answer with no header lines, 25 bytes, used to stack interim answers before a final
    // one.
    const QByteArray kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    // An interim answer whose one header line ends `finalAt` bytes into the reply.
    const auto paddedInterim = [](qsizetype finalAt) {
        const QByteArray head = "HTTP/1.1 100 Continue\r\nX-Pad: ";
        return head + QByteArray(finalAt - head.size() - 4, 'p') + "\r\n\r\n";
    };
    // accepted is expected for codes 200 to 399 only (099 and 400 are not); known is what
    // ReplyStatusKnown says of the whole reply.
    const struct {
        const char *name;
        QByteArray reply;
        bool answered;
        bool hasStatusLine;
        int code;
        bool accepted;
        int interimAnswers;
        bool known;
        const char *firstLine;
    } cases[] = {
        {"200", "HTTP/1.0 200 OK\r\n\r\nbody", true, true, 200, true, 0, true, "HTTP/1.0 200 OK"},
        {"204 over 1.1", "HTTP/1.1 204 No Content\r\n", true, true, 204, true, 0, true, "HTTP/1.1 204 No Content"},
        {"status without reason or line end", "HTTP/1.0 299", true, true, 299, true, 0, false, "HTTP/1.0 299"},
        {"302", "HTTP/1.0 302 Found\r\nLocation: x\r\n", true, true, 302, true, 0, true, "HTTP/1.0 302 Found"},
        {"399", "HTTP/1.0 399 Odd\r\n", true, true, 399, true, 0, true, "HTTP/1.0 399 Odd"},
        {"099", "HTTP/1.0 099 Odd\r\n", true, true, 99, false, 0, true, "HTTP/1.0 099 Odd"},
        {"400", "HTTP/1.0 400 Bad Request\r\n", true, true, 400, false, 0, true, "HTTP/1.0 400 Bad Request"},
        {"500", "HTTP/1.0 500 Internal Server Error\r\n", true, true, 500, false, 0, true,
         "HTTP/1.0 500 Internal Server Error"},
        {"nothing", "", false, false, 0, false, 0, false, ""},
        {"not HTTP", "<html>OK</html>", true, false, 0, false, 0, false, "<html>OK</html>"},
        {"four digits", "HTTP/1.0 2000 OK\r\n", true, false, 0, false, 0, true, "HTTP/1.0 2000 OK"},
        {"cut inside the version", "HTTP/1.", true, false, 0, false, 0, false, "HTTP/1."},
        {"an empty first line", "\r\nHTTP/1.0 200 OK\r\n", true, false, 0, false, 0, true, ""},
        // Interim answers are no answer: the final one after them decides.
        {"100 alone", kContinue, false, false, 0, false, 1, false, ""},
        {"100 then 500", kContinue + "HTTP/1.0 500 Internal Server Error\r\n\r\n", true, true, 500, false, 1, true,
         "HTTP/1.0 500 Internal Server Error"},
        {"100 then 200", kContinue + "HTTP/1.1 200 OK\r\n\r\n", true, true, 200, true, 1, true, "HTTP/1.1 200 OK"},
        {"three interim answers with header lines, then 201",
         kContinue + "HTTP/1.1 102 Processing\r\nX-Step: 1\r\n\r\n"
             "HTTP/1.1 103 Early Hints\r\nLink: </a.css>; rel=preload\r\nLink: </b.js>\r\n\r\nHTTP/1.1 201 Created\r\n",
         true, true, 201, true, 3, true, "HTTP/1.1 201 Created"},
        {"199 is interim too", "HTTP/1.1 199 Odd\r\n\r\nHTTP/1.0 404 Not Found\r\n", true, true, 404, false, 1, true,
         "HTTP/1.0 404 Not Found"},
        {"bare line ends", "HTTP/1.1 100 Continue\n\nHTTP/1.0 302 Found\n", true, true, 302, true, 1, true,
         "HTTP/1.0 302 Found"},
        {"100 whose blank line has not come", "HTTP/1.1 100 Continue\r\nX-Wait: 1\r\n", false, false, 0, false, 1,
         false, ""},
        {"100 cut inside its status line", "HTTP/1.1 100 Cont", false, false, 0, false, 1, false, ""},
        {"100 then not HTTP", kContinue + "<html>OK</html>\r\n", true, false, 0, false, 1, true, "<html>OK</html>"},
        {"100 then a blank line", kContinue + "\r\nHTTP/1.0 200 OK\r\n", true, false, 0, false, 1, true, ""},
        {"100 then a final status line cut short", kContinue + "HTTP/1.0 500 Inter", true, true, 500, false, 1,
         false, "HTTP/1.0 500 Inter"},
        // The bound holds across the interim answers: nothing past it is read.
        {"interim answers past the bound", kContinue.repeated(200) + "HTTP/1.0 200 OK\r\n", false, false, 0, false,
         164, true, ""},
        {"an interim answer's header line past the bound", paddedInterim(5000) + "HTTP/1.0 200 OK\r\n", false, false,
         0, false, 1, true, ""},
        {"a final status line cut by the bound", paddedInterim(kReplyStartBound - 10) + "HTTP/1.0 200 OK\r\n", true,
         false, 0, false, 1, true, "HTTP/1.0 2"},
        {"a final status line that ends at the bound",
         paddedInterim(kReplyStartBound - 17) + "HTTP/1.0 200 OK\r\n" + kContinue, true, true, 200, true, 1, true,
         "HTTP/1.0 200 OK"},
    };
    // Every field but accepted, which follows from code, packed so one comparison shows all
    // differences.
    const auto fields = [](const ReplyStatus &s) {
        return std::tuple(s.answered, s.hasStatusLine, s.code, s.interimAnswers, s.firstLine);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ReplyStatus status = ReadReplyStatus(c.reply);
        EXPECT_EQ(status.answered, c.answered);
        EXPECT_EQ(status.hasStatusLine, c.hasStatusLine);
        EXPECT_EQ(status.code, c.code);
        EXPECT_EQ(status.accepted(), c.accepted);
        EXPECT_EQ(status.interimAnswers, c.interimAnswers);
        EXPECT_EQ(status.firstLine, QString::fromLatin1(c.firstLine));
        EXPECT_EQ(ReplyStatusKnown(c.reply), c.known);

        // Kept as it arrives, split anywhere across reads: once the start that is
        // kept is known, it stays known and says what the whole reply says.
        // (A long reply is split where its lines and the bound end.)
        QList<qsizetype> splits;
        // Short replies are split at every byte; longer ones only after each line end and just
        // before and at the bound, which keeps the loop small.
        for (qsizetype k = 0; k <= c.reply.size(); ++k)
            if (c.reply.size() <= 512 || k == kReplyStartBound - 1 || k == kReplyStartBound
                || (k > 0 && c.reply[k - 1] == '\n'))
                splits << k;
        bool knownBefore = false;
        for (const qsizetype k : std::as_const(splits)) {
            SCOPED_TRACE(k);
            const QByteArray start = c.reply.left(k);
            const bool known = ReplyStatusKnown(start);
            // Once a start is known, a longer start must be known too.
            EXPECT_TRUE(known || !knownBefore) << "it stays known";
            if (known) {
                // A start that is known already gives the same status as the whole reply.
                EXPECT_EQ(fields(ReadReplyStatus(start)), fields(status));
            }
            knownBefore = known;
        }
    }
}

// The flags start all false; each close sets one and names the next step, 2 through 5.
TEST(UploadSteps, EachCloseMovesOneStepOnInTheFixedOrder)
{
    UploadStepFlags flags;
    for (int expected : {2, 3, 4, 5}) {
        const UploadCloseAction action = UploadActionOnClose(flags);
        EXPECT_EQ(action.nextStep, expected);
        flags = action.flags;
    }
    // The braces sit inside parentheses so the macro does not split its arguments at their commas.
    EXPECT_EQ(flags, (UploadStepFlags{true, true, true, true}));
    EXPECT_TRUE(UploadActionOnClose(flags).finishes());

    // The first false flag decides, whatever the later ones hold.
    EXPECT_EQ(UploadActionOnClose({false, true, true, true}).nextStep, 2);
    EXPECT_EQ(UploadActionOnClose({true, false, false, true}).nextStep, 3);
    // Only the first false flag is set, here the third, whatever the fourth held.
    EXPECT_EQ(UploadActionOnClose({true, true, false, true}).flags, (UploadStepFlags{true, true, true, true}));
}

// Steps 1 to 5 send the zip, the picture, the text, the second picture and the comment file, each
// named from the same stem.
TEST(UploadSteps, FilesAndTheNamesTheyGoUpUnder)
{
    const QString zips = QStringLiteral("/b/Velm5Pro/Data/Temp/zips");
    const struct {
        int step;
        const char *path;
        const char *sent;
    } cases[] = {
        {1, "/b/Velm5Pro/Data/Temp/zips/123.zip", "123.zip"},
        {2, "/b/Velm5Pro/Data/Temp/zips/123.jpg", "123.jpg"},
        {3, "/b/Velm5Pro/Data/Temp/zips/123.txt", "123.txt"},
        {4, "/b/Velm5Pro/Data/Temp/zips/123-2.jpg", "123-2.jpg"},
        {5, "/b/Velm5Pro/Data/Temp/zips/123-cmnt.txt", "My \"best\" scene.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        // Step 5 reads the "-cmnt" file but sends it under the comment plus ".txt"; its quotes
        // stay here and are replaced only when the request's file name parameter is built.
        const UploadStepFile file = UploadStepFileFor(c.step, zips, QStringLiteral("123"), QStringLiteral("My \"best\" scene"));
        EXPECT_EQ(file.path, QString::fromUtf8(c.path));
        EXPECT_EQ(file.sentName(), QString::fromUtf8(c.sent));
    }
    // A folder with a trailing slash gives no double slash, and an empty comment sends ".txt"
    // alone.
    EXPECT_EQ(UploadStepFileFor(5, zips + u'/', QStringLiteral("9"), QString()).sentName(), QStringLiteral(".txt"));
    EXPECT_EQ(UploadStepFileFor(5, zips + u'/', QStringLiteral("9"), QString()).path, zips + QStringLiteral("/9-cmnt.txt"));
}

}
