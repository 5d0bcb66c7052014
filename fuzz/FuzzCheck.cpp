/*
 * Reports failed fuzz demands, either through a handler that is set or by printing the failure and
 * aborting. It also splits an input into fields and makes bytes readable through a path, using one
 * in-memory file that is rewritten on each call.
 */
#include "fuzz/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

// While this is null, a failed demand aborts the process.
static FuzzFailureHandler failureHandler = nullptr;

void setFuzzFailureHandler(FuzzFailureHandler handler)
{
    failureHandler = handler;
}

void fuzzFailed(const char *what, const char *file, int line)
{
    // When a handler returns, fuzzFailed returns too, so the code after a FUZZ_CHECK goes on
    // running.
    if (failureHandler) {
        failureHandler(what, file, line);
        return;
    }
    std::fprintf(stderr, "%s:%d: demand failed: %s\n", file, line, what);
    std::abort();
}

QList<QByteArray> fuzzFields(const uint8_t *data, size_t size)
{
    // For example, the bytes "a", 0, 0, "b" give three fields: "a", an empty field and "b".
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
}

QString fuzzFileOf(const QByteArray &bytes)
{
    // The file and its path are created once per process and reused by every later call.
    static const int fd = memfd_create("fuzz-input", MFD_CLOEXEC);
    static const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    FUZZ_CHECK(fd >= 0);
    // Truncating first means that a shorter input leaves none of an earlier input's tail behind.
    FUZZ_CHECK(ftruncate(fd, 0) == 0);
    // pwrite writes at offset 0 without moving the file offset, so a reader that opens the path
    // reads from the start.
    FUZZ_CHECK(pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) == bytes.size());
    return path;
}
