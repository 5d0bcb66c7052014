#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"

#include "core/sharing/UploadRequest.h"

namespace {

bool sameStatus(const ReplyStatus &a, const ReplyStatus &b)
{
    return a.answered == b.answered && a.hasStatusLine == b.hasStatusLine && a.code == b.code
        && a.interimAnswers == b.interimAnswers && a.firstLine == b.firstLine;
}

}

void fuzzUploadReply(const uint8_t *data, size_t size)
{
    // The start of a reply, as the upload keeps it.
    const QByteArray reply(reinterpret_cast<const char *>(data), qsizetype(size));
    const ReplyStatus status = ReadReplyStatus(reply);

    // Nothing past the bound is read.
    FUZZ_CHECK(sameStatus(ReadReplyStatus(reply.left(kReplyStartBound)), status));

    // The upload keeps a reply only until its status is known, which it can
    // become only where a line ends or at kReplyStartBound bytes. What it kept
    // then says what the whole reply says, and no shorter start is known.
    qsizetype known = kReplyStartBound;
    for (qsizetype end = reply.indexOf('\n'); end >= 0 && end < kReplyStartBound; end = reply.indexOf('\n', end + 1)) {
        if (ReplyStatusKnown(reply.left(end + 1))) {
            known = end + 1;
            break;
        }
    }
    FUZZ_CHECK(ReplyStatusKnown(reply) == (reply.size() >= known));
    if (reply.size() >= known) {
        FUZZ_CHECK(!ReplyStatusKnown(reply.left(known - 1)));
        FUZZ_CHECK(sameStatus(ReadReplyStatus(reply.left(known)), status));
    }

    // An interim answer before the reply is skipped: the final answer is the
    // same, as long as the bound leaves all of it.
    const QByteArray interim = "HTTP/1.1 100 Continue\r\n\r\n";
    if (interim.size() + reply.size() <= kReplyStartBound) {
        ReplyStatus skipped = ReadReplyStatus(interim + reply);
        FUZZ_CHECK(skipped.interimAnswers == status.interimAnswers + 1);
        skipped.interimAnswers = status.interimAnswers;
        FUZZ_CHECK(sameStatus(skipped, status));
    }

    // A reply that begins with no interim answer has begun its final one.
    FUZZ_CHECK(status.answered || status.interimAnswers > 0 || reply.isEmpty());

    // What a message shows of any reply is one printable line of at most 100
    // characters.
    FUZZ_CHECK(status.firstLine.size() <= 100);
    for (QChar c : status.firstLine)
        FUZZ_CHECK(c.category() != QChar::Other_Control);

    // A final status line names a three-digit code other than an interim
    // one's; 200 to 399 take the upload.
    if (!status.hasStatusLine) {
        FUZZ_CHECK(!status.accepted() && status.code == 0);
        FUZZ_CHECK(status.answered || status.firstLine.isEmpty());
        return;
    }
    FUZZ_CHECK(status.answered);
    FUZZ_CHECK(status.code >= 0 && status.code <= 999 && status.code / 100 != 1);
    FUZZ_CHECK(status.accepted() == (status.code / 100 >= 2 && status.code / 100 <= 3));
    FUZZ_CHECK(status.firstLine.startsWith(QStringLiteral("HTTP/")));
    FUZZ_CHECK(status.firstLine.contains(QString::number(status.code).rightJustified(3, u'0')));
}
