/*
 * Builds a one-file multipart HTTP/1.0 upload and reads the status at the start of the service's
 * reply. BuildUploadRequestFrame gives the bytes before and after the file, so a caller can send
 * the file between them. BuildUploadRequest joins them around data held in memory. On the reply
 * side, readReplyLine cleans one line and matches a status line, and readReplyStart steps over
 * interim 1xx answers. ReadReplyStatus and ReplyStatusKnown each run readReplyStart and keep one
 * of its results.
 */
#include "core/sharing/UploadRequest.h"

#include "core/base/Text1252.h"
#include "core/system/Services.h"

#include <QRegularExpression>

namespace {

constexpr char kBoundaryCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// 26 capitals, 26 small letters and 10 digits: the string without its terminating zero.
constexpr int kBoundaryCharacterCount = 62;

const QByteArray kCrLf("\r\n");

}

QString MakeBoundary(int length)
{
    QString boundary;
    // qMax makes a negative length reserve nothing; the loop then does not run and the boundary is
    // empty.
    boundary.reserve(qMax(length, 0));
    for (int i = 0; i < length; ++i) {
        const double r = services().random->next();
        // qBound keeps the index in 0..61 even for a draw of 1.0 or below 0; r = 0.5 gives index
        // 31, 'f'.
        const int index = qBound(0, int(r * kBoundaryCharacterCount), kBoundaryCharacterCount - 1);
        boundary.append(QLatin1Char(kBoundaryCharacters[index]));
    }
    return boundary;
}

QString UploadFileNameParameter(const QString &fileName)
{
    QString name = fileName;
    // Other_Control covers CR and LF, so the name cannot break the header line or its quotes.
    for (QChar &c : name)
        if (c == u'"' || c.category() == QChar::Other_Control)
            c = u'_';
    return name;
}

UploadRequestFrame BuildUploadRequestFrame(qint64 fileSize, const UrlParts &url, const QString &fieldName,
                                           const QString &fileName, const QString &contentType,
                                           const QString &boundary)
{
    // The boundary is converted once and used for both the opening and the closing line.
    const QByteArray b = toWindows1252(boundary);

    QByteArray partHead;
    partHead += "--" + b + kCrLf;
    partHead += "Content-Disposition: form-data; name=\"" + toWindows1252(fieldName) + "\"; filename=\""
        + toWindows1252(UploadFileNameParameter(fileName)) + "\"" + kCrLf;
    partHead += "Content-Type: " + toWindows1252(contentType) + kCrLf;
    partHead += kCrLf;

    UploadRequestFrame frame;
    // Built before the length is computed, because its size is part of the body.
    frame.tail = kCrLf + "--" + b + "--";
    // Counts only the body, the part header, file and tail, not the request's own header lines,
    // which are added afterwards.
    const qint64 bodyLength = partHead.size() + fileSize + frame.tail.size();
    // The '?' is written even when the query is empty.
    frame.head += "POST " + toWindows1252(url.Path) + "?" + toWindows1252(url.Query) + " HTTP/1.0" + kCrLf;
    frame.head += "Host: " + toWindows1252(url.Host) + kCrLf;
    frame.head += "Content-Type: multipart/form-data, boundary=" + b + kCrLf;
    frame.head += "Content-Length: " + QByteArray::number(bodyLength) + kCrLf;
    frame.head += kCrLf;
    frame.head += partHead;
    return frame;
}

QByteArray BuildUploadRequest(const QByteArray &data, const UrlParts &url, const QString &fieldName,
                              const QString &fileName, const QString &contentType, const QString &boundary)
{
    const UploadRequestFrame frame = BuildUploadRequestFrame(data.size(), url, fieldName, fileName, contentType, boundary);
    QByteArray request;
    // Reserving the total size up front means the three appends need no reallocation.
    request.reserve(frame.head.size() + data.size() + frame.tail.size());
    request += frame.head;
    request += data;
    request += frame.tail;
    return request;
}

QByteArray BuildUploadRequest(const QByteArray &data, const UrlParts &url, const QString &fieldName,
                              const QString &fileName, const QString &contentType)
{
    return BuildUploadRequest(data, url, fieldName, fileName, contentType, MakeBoundary(32));
}

namespace {

// One line of a reply as a message shows it and as its status is read.
struct ReplyLine {
    QString shown; // printable, at most 100 characters
    bool isStatus = false;
    int code = 0;
};

// `line` without its line end, at most its first 100 bytes.
ReplyLine readReplyLine(const QByteArray &line)
{
    ReplyLine read;
    // fromLatin1 maps each byte to one character, so a line of 100 bytes gives at most 100
    // characters; trimmed drops the CR.
    read.shown = QString::fromLatin1(line).trimmed();
    for (QChar &c : read.shown)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    // Compiled once. "HTTP/1.1 204 No Content" gives 204, while "HTTP/1.1 2045" does not match,
    // because a space or the end must follow the three digits.
    static const QRegularExpression statusPattern(QStringLiteral("^HTTP/\\d+\\.\\d+ (\\d{3})(?: |$)"));
    const QRegularExpressionMatch match = statusPattern.match(read.shown);
    if (match.hasMatch()) {
        read.isStatus = true;
        read.code = match.captured(1).toInt();
    }
    return read;
}

bool isInterim(const ReplyLine &line)
{
    // Only a status line of 100..199 counts as interim; any other line ends the search.
    return line.isStatus && line.code >= 100 && line.code <= 199;
}

struct ReplyStart {
    ReplyStatus status;
    bool known = false;
};

// Goes over the interim answers at the start of a reply to the final
// answer's first line, within the first kReplyStartBound bytes.
ReplyStart readReplyStart(const QByteArray &replyStart)
{
    // known starts true when the bound is reached, since later bytes are never read.
    const QByteArray reply = replyStart.left(kReplyStartBound);
    ReplyStart read;
    read.known = reply.size() >= kReplyStartBound;
    qsizetype at = 0;
    while (at < reply.size()) {
        const qsizetype end = reply.indexOf('\n', at);
        // Each line is cut to 100 bytes before it is read.
        const ReplyLine line = readReplyLine(reply.mid(at, qMin<qsizetype>((end < 0 ? reply.size() : end) - at, 100)));
        if (!isInterim(line)) {
            read.status.answered = true;
            read.status.firstLine = line.shown;
            read.status.hasStatusLine = line.isStatus;
            read.status.code = line.code;
            // The final line is also known once its newline has arrived.
            read.known = read.known || end >= 0;
            return read;
        }
        ++read.status.interimAnswers;
        // Its header lines, up to the blank line that ends it.
        bool ended = false;
        qsizetype next = end;
        // Steps through header lines up to one that is empty or only "\r". In "HTTP/1.1 100
        // Continue\r\n\r\nHTTP/1.1 200 OK\r\n", the blank line at 23..24 ends it, and the search
        // resumes at 25 with the 200 line.
        while (!ended && next >= 0) {
            at = next + 1;
            next = reply.indexOf('\n', at);
            ended = next >= 0 && (next == at || (next == at + 1 && reply[at] == '\r'));
        }
        // An interim answer whose blank line has not come leaves answered false.
        if (!ended)
            break;
        at = next + 1;
    }
    return read;
}

}

ReplyStatus ReadReplyStatus(const QByteArray &replyStart)
{
    return readReplyStart(replyStart).status;
}

bool ReplyStatusKnown(const QByteArray &replyStart)
{
    return readReplyStart(replyStart).known;
}
