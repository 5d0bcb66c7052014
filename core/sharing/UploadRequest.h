#pragma once
// One upload to the sharing service: an HTTP/1.0 POST whose multipart body
// carries one file, and the status of the service's reply.

#include "core/sharing/UrlHelper.h"

#include <QByteArray>
#include <QString>

// The largest file one upload sends.
inline constexpr qint64 kMaxUploadFileSize = 256LL * 1024 * 1024;

// A boundary of `length` letters and digits. Each character is one draw r of
// the program's random source: the character at floor(r * 62) of "A".."Z",
// "a".."z", "0".."9".
QString MakeBoundary(int length);

// The name as it goes into the part's filename parameter: CR, LF, the double
// quote and every other control character become "_".
QString UploadFileNameParameter(const QString &fileName);

// The request's text around the file's bytes. The head is the request line,
// Host, Content-Type and Content-Length (which counts the body: the part's
// boundary line and header, the file's bytes and the tail), a blank line, then
// the part's boundary line, its two header lines and a blank line; the tail is
// CR LF and the closing boundary, after which nothing follows. The text is
// Windows-1252.
struct UploadRequestFrame {
    QByteArray head;
    QByteArray tail;
};
UploadRequestFrame BuildUploadRequestFrame(qint64 fileSize, const UrlParts &url, const QString &fieldName,
                                           const QString &fileName, const QString &contentType,
                                           const QString &boundary);

// The whole request: the frame around `data`, which goes unchanged.
QByteArray BuildUploadRequest(const QByteArray &data, const UrlParts &url, const QString &fieldName,
                              const QString &fileName, const QString &contentType, const QString &boundary);
// The same with a new boundary of 32 characters.
QByteArray BuildUploadRequest(const QByteArray &data, const UrlParts &url, const QString &fieldName,
                              const QString &fileName, const QString &contentType);

// What the start of a reply says. A service may send interim answers first
// (a status from 100 to 199, its header lines and the blank line that ends
// them, as "HTTP/1.1 100 Continue"); they are skipped, and the first line
// after them is the final answer's. The service has taken the upload when the
// final answer's status is from 200 to 399; a redirection is not followed.
struct ReplyStatus {
    bool answered = false;      // a byte of the final answer came, past the interim answers
    bool hasStatusLine = false; // its first line is "HTTP/<digits>.<digits> <three digits>..."
    int code = 0;
    int interimAnswers = 0; // skipped before it, the last one perhaps unfinished
    QString firstLine;      // the final answer's, printable, at most 100 characters, whatever it says
    bool accepted() const { return hasStatusLine && code >= 200 && code <= 399; }
};
// Reads the status from the start of a reply (the rest may be missing), from
// its first kReplyStartBound bytes at most.
ReplyStatus ReadReplyStatus(const QByteArray &replyStart);

// The most of a reply the upload keeps, its interim answers included: enough
// for any status line. What follows the final answer's status line is never
// looked at.
inline constexpr qsizetype kReplyStartBound = 4096;
// The start of a reply says all that its status can say: the final answer's
// first line has ended, or it has kReplyStartBound bytes, whether the final
// answer has begun in them or not. No byte that follows changes what
// ReadReplyStatus reads from it.
bool ReplyStatusKnown(const QByteArray &replyStart);
