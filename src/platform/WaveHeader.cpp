/*
 * Reads and writes the RIFF/WAVE headers of 16-bit PCM audio. read walks the chunk list after the
 * 12-byte RIFF header, takes the format from the "fmt " chunk and stops at the first "data" chunk,
 * which must come after it. recordingHeader writes a header of a chosen size, caps its 32-bit size
 * fields and fills the gap before "data" with a JUNK chunk. Every multi-byte field is
 * little-endian, written through the two append helpers.
 */
#include "platform/WaveHeader.h"

#include <QIODevice>
#include <QtEndian>

namespace {
void appendU32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendU16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

bool fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}
}  // namespace

namespace WaveHeader {
double Layout::duration() const {
    // Bytes per frame, e.g. 2 channels of 16 bits give 4; 176400 data bytes at 44100 Hz are then
    // 44100 frames, 1.0 second.
    const qint64 frameBytes = qint64(channels) * (bitsPerSample / 8);
    if (sampleRate <= 0 || frameBytes <= 0) return 0;
    // Whole frames only: a cut last frame holds no sound.
    const qint64 frames = dataSize / frameBytes;
    return double(frames) / sampleRate;
}

bool read(QIODevice& device, Layout* layout, QString* error) {
    if (!device.seek(0)) return fail(error, "not seekable");
    const QByteArray riff = device.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return fail(error, "not a RIFF/WAVE file");
    Layout found;
    bool haveFormat = false;
    qint64 position = 12;
    const qint64 size = device.size();
    // Each chunk starts with 8 bytes, a 4-byte id and a little-endian 32-bit body length; fewer
    // than 8 bytes left ends the walk.
    while (position + 8 <= size) {
        device.seek(position);
        const QByteArray chunk = device.read(8);
        if (chunk.size() < 8) break;
        const QByteArray id = chunk.left(4);
        const qint64 length = qFromLittleEndian<quint32>(chunk.constData() + 4);
        const qint64 body = position + 8;
        if (id == "fmt ") {
            // Fields sit at fixed offsets in the body: format tag 0, channels 2, sample rate 4,
            // bits per sample 14; the byte rate and block align between them are not checked.
            const QByteArray format = device.read(16);
            if (length < 16 || format.size() < 16) return fail(error, "short format chunk");
            const quint16 tag = qFromLittleEndian<quint16>(format.constData());
            found.channels = qFromLittleEndian<quint16>(format.constData() + 2);
            found.sampleRate = int(qFromLittleEndian<quint32>(format.constData() + 4));
            found.bitsPerSample = qFromLittleEndian<quint16>(format.constData() + 14);
            if (tag != 1) return fail(error, "not integer PCM");
            if (found.channels < 1 || found.channels > 8) return fail(error, "bad channel count");
            if (found.sampleRate < 1 || found.sampleRate > 384000)
                return fail(error, "bad sample rate");
            if (found.bitsPerSample != 16) return fail(error, "not 16-bit samples");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return fail(error, "data before format");
            found.dataOffset = body;
            // A length running past the end of the device is cut to the bytes actually there.
            found.dataSize = qMin(length, size - body);
            *layout = found;
            return true;
        }
        // Bodies are padded to an even length: a 7-byte chunk at 12 puts the next header at 12 + 8
        // + 7 + 1 = 28.
        position = body + length + (length & 1);
    }
    return fail(error, "no data chunk");
}

QByteArray recordingHeader(int sampleRate, int channels, int bitsPerSample, qint64 dataSize,
                           qint64 headerSize) {
    const quint16 blockAlign = quint16(channels * (bitsPerSample / 8));
    QByteArray out;
    out.reserve(int(headerSize));
    out.append("RIFF");
    // The RIFF size counts everything after its own 8 bytes: a 44-byte header and 1000 data bytes
    // give 1036.
    appendU32(out, quint32(qMin<qint64>(headerSize - 8 + dataSize, 0xFFFFFFFFll)));
    out.append("WAVE");
    out.append("fmt ");
    appendU32(out, 16);
    appendU16(out, 1);
    appendU16(out, quint16(channels));
    appendU32(out, quint32(sampleRate));
    // Byte rate is rate times block align, e.g. 44100 × 4 = 176400.
    appendU32(out, quint32(sampleRate) * blockAlign);
    appendU16(out, blockAlign);
    appendU16(out, quint16(bitsPerSample));
    // A filler chunk ends where the data chunk's own 8 bytes begin.
    const qint64 junk = headerSize - out.size() - 8 - 8;
    if (junk >= 0) {
        out.append("JUNK");
        appendU32(out, quint32(junk));
        out.append(QByteArray(int(junk), '\0'));
    }
    out.append("data");
    appendU32(out, quint32(qMin<qint64>(dataSize, 0xFFFFFFFFll)));
    return out;
}
}  // namespace WaveHeader
