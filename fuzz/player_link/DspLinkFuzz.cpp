// Fuzzes the serial frame codec and the DSP link's reply handling: raw byte chunks, well-framed replies of
// any group, command and length (so the handlers are reached past the check byte), poll ticks on a stand-in
// line, queued requests and mirror fields holding out-of-range lengths.

#include "DSPSerial.h"
#include "FuzzParts.h"
#include "FrameParser.h"
#include "TransmitBuffer.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

using namespace mirrun;
using fuzzparts::FuzzLine;
using fuzzparts::Input;
using fuzzparts::NoTimer;

namespace {

class FuzzBrowser final : public DspBrowser {
public:
    void openAtPlaying() override {}
    void previousPage() override {}
    void nextPage() override {}
    QString chooseRow(quint8 row) override { return row & 1 ? QStringLiteral("/f") : QString(); }
    void goUp(quint8) override {}
    QByteArray dspPage() const override { return page; }
    QByteArray page;
};

QByteArray framed(Input &in)
{
    TransmitBuffer tx;
    tx.setType(in.byte() & 1 ? frame::kReply : in.byte());
    tx.setDevice(in.byte() & 1 ? frame::kDeviceNumber : in.byte());
    tx.setGroup(quint8(3 + in.byte() % 4));
    tx.setCommand(in.byte());
    tx.setSub(in.byte());
    const QByteArray data = in.bytes(in.word() % 800);
    tx.setData(data);
    return tx.finish();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Input in(data, size);
    auto lineOwner = std::make_unique<FuzzLine>();
    FuzzLine *line = lineOwner.get();
    DSPSerial dsp(std::move(lineOwner), std::make_unique<NoTimer>());
    FuzzBrowser browser;
    dsp.SerialInit(QStringLiteral("fuzz"));
    FrameParser parser;

    while (!in.empty()) {
        switch (in.byte() % 7) {
        case 0: { // raw bytes through both the bare parser and the link
            const QByteArray chunk = in.bytes(in.byte());
            parser.feed(reinterpret_cast<const quint8 *>(chunk.constData()), std::size_t(chunk.size()),
                        [](const Frame &f) {
                            volatile quint8 sink = f.length ? f.data[f.length - 1] : 0;
                            (void)sink;
                        });
            dsp.DspContrDataProcessing(chunk);
            break;
        }
        case 1: { // a well-framed reply, possibly split in two
            const QByteArray f = framed(in);
            const int cut = in.byte() % (f.size() + 1);
            dsp.DspContrDataProcessing(f.left(cut));
            dsp.DspContrDataProcessing(f.mid(cut));
            break;
        }
        case 2: // a poll tick, reading a reply or failing
            line->next = in.byte() & 1 ? framed(in) : QByteArray();
            line->error = in.byte() == 0xEE;
            dsp.runtimeout();
            break;
        case 3: {
            const quint8 a = in.byte();
            const quint8 b = in.byte();
            switch (in.byte() % 7) {
            case 0: dsp.queueOutputWrite(a, b); break;
            case 1: dsp.queueSystemWrite(a); break;
            case 2: dsp.queueResumeMinute(); break;
            case 3: dsp.queueResumePosition(); break;
            case 4: dsp.queueFileInfo(); break;
            case 5: dsp.queueBrowserPage(); break;
            case 6: dsp.queueRequest({in.byte(), 1, 0, a, b, in.byte(), in.word()}); break;
            }
            break;
        }
        case 4: { // mirror lengths beyond their records
            DspMirror &m = dsp.mirror();
            m.playFile.idLength = in.byte();
            m.playFile.pathLength = in.word();
            m.fileInfo.nameBytes = in.byte();
            m.fileInfo.albumBytes = in.byte();
            m.fileInfo.artistBytes = in.byte();
            break;
        }
        case 5:
            browser.page = in.bytes(in.word() % 2200);
            dsp.setBrowser(in.byte() & 1 ? &browser : nullptr);
            break;
        case 6:
            dsp.setSystemWritePending(in.byte() & 1);
            if (in.byte() == 0x5A)
                dsp.rereadDspState();
            break;
        }
    }
    return 0;
}
