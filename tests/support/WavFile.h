#pragma once
// A small PCM WAV file made by a test: a quiet tone, 16-bit mono at 22050 Hz
// unless the test asks for another format.

#include <QByteArray>
#include <QtEndian>

#include <cmath>

struct WavFormat {
    int rate = 22050;
    int bits = 16; // 8 (unsigned samples) or 16
    int channels = 1;
};

inline QByteArray wavBytes(double seconds, WavFormat format = {})
{
    const int samples = int(seconds * format.rate);
    const int frameBytes = format.bits / 8 * format.channels;
    const quint32 dataBytes = quint32(samples * frameBytes);
    auto u32 = [](QByteArray &b, quint32 v) { b.append(reinterpret_cast<const char *>(&(v = qToLittleEndian(v))), 4); };
    auto u16 = [](QByteArray &b, quint16 v) { b.append(reinterpret_cast<const char *>(&(v = qToLittleEndian(v))), 2); };
    QByteArray b("RIFF");
    u32(b, 36 + dataBytes + (dataBytes & 1));
    b.append("WAVEfmt ");
    u32(b, 16);
    u16(b, 1); // PCM
    u16(b, quint16(format.channels));
    u32(b, quint32(format.rate));
    u32(b, quint32(format.rate * frameBytes));
    u16(b, quint16(frameBytes));
    u16(b, quint16(format.bits));
    b.append("data");
    u32(b, dataBytes);
    for (int i = 0; i < samples; ++i) {
        const double level = std::sin(i * 2 * M_PI * 440 / format.rate);
        for (int c = 0; c < format.channels; ++c) {
            if (format.bits == 8)
                b.append(char(quint8(128 + int(16 * level))));
            else
                u16(b, quint16(qint16(2000 * level)));
        }
    }
    if (dataBytes & 1) // chunks end on an even byte
        b.append('\0');
    return b;
}
