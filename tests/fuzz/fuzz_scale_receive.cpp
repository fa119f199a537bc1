// The scale's serial line fed arbitrary bytes in arbitrary bursts, with the correction buttons
// coming and going: the receive buffer stays bounded, every pass makes progress, and a weight is
// shown only when a carriage return closed a reading whose text arrived on the line.
//
// Input layout: each step takes one control byte (low 5 bits: burst length 0..31; bit 5: the
// correction buttons are shown during this pass; bit 6: the port delivers the burst in one read
// together with what is still waiting), followed by the burst's bytes.
#include "FuzzCheck.h"
#include "core/devices/ScaleReceive.h"

#include <QByteArray>

namespace {
// The bytes that could have made up the text of the next reading: every non-CR byte taken since
// the last accepted reading or since a pass that cleared the buffer.
struct LineModel
{
    QString sinceReset;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScaleReceiveState state;
    LineModel model;
    QByteArray waiting; // what the port holds
    size_t at = 0;
    int passes = 0;
    while (at < size) {
        const uint8_t control = data[at++];
        const size_t burst = std::min<size_t>(control & 0x1f, size - at);
        const bool correction = (control & 0x20) != 0;
        waiting.append(reinterpret_cast<const char*>(data + at), qsizetype(burst));
        at += burst;
        if ((control & 0x40) != 0 && at < size)
            continue; // more bytes arrive before the receive event runs

        // The receive event runs until the port is empty or a reading was accepted, as the
        // event loop would call it again for the bytes left waiting.
        while (!waiting.isEmpty()) {
            FUZZ_CHECK(++passes < 1000000);
            const ScaleReceiveResult r = scaleReceive(state, waiting, correction);
            FUZZ_CHECK(r.consumed >= 1 && r.consumed <= waiting.size());
            FUZZ_CHECK(r.state.recvBuffer.size() <= kRecvBufferLimit);

            const QByteArray taken = waiting.left(r.consumed);
            for (const char b : taken) {
                if (b != '\r')
                    model.sinceReset.append(QChar(uchar(b)));
            }
            if (r.weight) {
                FUZZ_CHECK(!correction);
                FUZZ_CHECK(taken.endsWith('\r'));
                const QString& w = *r.weight;
                FUZZ_CHECK(w.endsWith(QLatin1String("kg")));
                FUZZ_CHECK(w.size() <= 10);
                FUZZ_CHECK(w == w.trimmed());
                // The weight's characters arrived, in this order, on the line since the last reset
                // (carriage returns dropped in a burst are the only thing that can sit between them).
                FUZZ_CHECK(model.sinceReset.contains(w));
                FUZZ_CHECK(r.state.recvBuffer.isEmpty());
                model.sinceReset.clear();
            } else {
                FUZZ_CHECK(r.consumed == waiting.size());
            }
            if (r.state.recvBuffer.isEmpty())
                model.sinceReset.clear();
            state = r.state;
            waiting.remove(0, r.consumed);
        }
    }
    return 0;
}
