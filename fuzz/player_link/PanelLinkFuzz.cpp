// Fuzzes the front-panel link: raw byte chunks and well-framed reads and writes of the panel's groups with
// any command, sub-item, slot and length (so the handlers are reached past the check byte), polls on a
// stand-in line, relay frames towards the panel, a browser page of any size and display records holding
// out-of-range lengths. The upgrade command is left out: it starts a program.

#include "FuzzParts.h"
#include "Serial.h"
#include "TransmitBuffer.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

using namespace mirrun;
using fuzzparts::FuzzLine;
using fuzzparts::Input;
using fuzzparts::NoTimer;

namespace {

constexpr quint8 kUpgradeCommand = 0xAA;

class FuzzBrowser final : public PanelBrowser {
public:
    void showPage(quint8, quint8) override {}
    QString chooseRow(quint8 row) override
    {
        entered = row & 1;
        return entered ? QString() : QStringLiteral("/f");
    }
    bool folderEntered() const override { return entered; }
    void goUp(quint8) override {}
    void openAtPlaying() override {}
    QByteArray panelPage() const override { return page; }
    QByteArray page;
    bool entered = true;
};

QByteArray framed(Input &in)
{
    static constexpr quint8 kGroups[] = {3, 4, 8, 5};
    TransmitBuffer tx;
    tx.setType(in.byte() & 1 ? frame::kWrite : frame::kRead);
    tx.setDevice(frame::kDeviceNumber);
    tx.setSlot(in.byte() % 3);
    const quint8 group = kGroups[in.byte() % 4];
    tx.setGroup(group);
    quint8 command = in.byte();
    if (group == frame::kGroupBrowser && command == kUpgradeCommand)
        command = 0;
    tx.setCommand(command);
    tx.setSub(in.byte());
    tx.setData(in.bytes(in.word() % 700));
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
    Serial panel(std::move(lineOwner), std::make_unique<NoTimer>());
    panel.setUpgradeProgram(QStringLiteral("/nonexistent/upgrade"));
    FuzzBrowser browser;
    panel.SerialInit(QStringLiteral("fuzz"));
    panel.setDspDataComplete();

    while (!in.empty()) {
        switch (in.byte() % 6) {
        case 0: { // raw bytes, with the upgrade command's byte taken out
            QByteArray chunk = in.bytes(in.byte());
            chunk.replace(char(kUpgradeCommand), char(0));
            panel.KelContrDataProcessing(chunk);
            break;
        }
        case 1: { // a well-framed request, possibly split in two
            const QByteArray f = framed(in);
            const int cut = in.byte() % (f.size() + 1);
            panel.KelContrDataProcessing(f.left(cut));
            panel.KelContrDataProcessing(f.mid(cut));
            break;
        }
        case 2: // a poll, reading a request or failing
            line->next = in.byte() & 1 ? framed(in) : QByteArray();
            line->error = in.byte() == 0xEE;
            panel.readtimeout();
            break;
        case 3: { // display records with lengths beyond what they hold
            CurfileInfo &info = panel.mirror().fileInfo;
            info.nameLength = in.word();
            info.albumLength = in.byte();
            info.artistLength = in.byte();
            if (in.byte() == 0x5A)
                panel.forceStatusByte5();
            break;
        }
        case 4: // relay frames towards the panel
            switch (in.byte() % 4) {
            case 0: panel.LCDUpgradeApply(); break;
            case 1: panel.LCDUpgradeStart(); break;
            case 2: panel.LCDUpgradeend(); break;
            default: panel.IAPContr_data(LcdUpgradeBuf{}); break;
            }
            break;
        case 5:
            browser.page = in.bytes(in.word() % 2200);
            panel.setBrowser(in.byte() & 1 ? &browser : nullptr);
            break;
        }
    }
    return 0;
}
