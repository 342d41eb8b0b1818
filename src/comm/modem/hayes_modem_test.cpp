#include "comm/modem/hayes_modem.h"

#include <gtest/gtest.h>

#include "comm/port/memory_port_fixture.h"
#include "platform/machine_fixture.h"

namespace vlm {
namespace {

class HayesModemTest : public platform::MachineTest {
protected:
    MemoryPort port;
    HayesModem modem{port};
};

TEST_F(HayesModemTest, ResultsBecomeStatusAndSpeed) {
    modem.SetReliableMarker("ARQ");
    modem.AddResponse("", ModemResult::Busy);
    modem.AddResponse("ring busy", ModemResult::Error);
    const struct {
        std::string sent, result;
        int status;
        int speed = 0;
        bool reliable = false;
    } cases[] = {
        {"\r\nCONNECT 2400/ARQ\r\n", "CONNECT 2400/ARQ", 9941, 2400, true},
        {"\r\nCONNECT\r\n", "CONNECT", 9941},
        {"ATZ\r\r\nOK\r\n", "OK", 0},
        {"\r\nRINGING\r\n\r\nrring\r\n\r\nNO CARRIER\r\n", "NO CARRIER", 19943},
        {"RING\r\n", "RING", 9942},
        {"\r\n\r\nLINE IS BUSY NOW, PLEASE TRY AGAIN\r\n", "LINE IS BUSY NOW, PLEASE TRY A", 19945},
        {"\r\nRING BUSY\r\n", "RING BUSY", 19950},
        {"\r\nVOICE\r\n", "VOICE", 9940},
        {"10\r", "", 9941, 2400},
        {"5\r", "", 9941, 1200},
        {"9\r", "", 9940},
        {"1x\r", "", 19940},
        {"\r\nOK", "", 12923},
    };
    std::string echoed;
    port.SetCharHook([&](char character) { echoed += character; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        port.Receive(c.sent);
        modem.WaitResult(5);
        EXPECT_EQ(std::exchange(echoed, {}), c.sent.substr(0, c.sent.size() - port.InCount()));
        EXPECT_EQ(Async_StatusNumber(), c.status);
        EXPECT_EQ(modem.LastResult(), c.result);
        if (Async_Status() != PortStatus::Connect) continue;
        EXPECT_EQ(modem.ConnectSpeed(), c.speed);
        EXPECT_EQ(modem.reliable(), c.reliable);
    }
}

TEST_F(HayesModemTest, DialsTheWholeNumberAndStopsTheModemOnAbort) {
    bool dialled = false;
    port.OnSend([&](char character) { dialled |= character == '\r'; });
    port.SetAbortTest([&] { return dialled; });
    modem.SetDialPrefix("T0W");
    modem.Dial("0049-30-1234567890-123456");
    EXPECT_EQ(port.TakeSent(), "ATDT0W0049-30-1234567890-123456\rAT\r");
    EXPECT_EQ(Async_StatusNumber(), 12926);
}

TEST_F(HayesModemTest, RegistersAreCheckedAndChangeTheEscape) {
    modem.SetWaitForResult(false);
    modem.SetSRegister(7, 0);
    EXPECT_EQ(Async_StatusNumber(), 8901);
    modem.SetSRegister(2, '!');
    modem.SendCommand(ModemCommand::Escape);
    modem.SendCommand(ModemCommand::Speaker, 0);
    EXPECT_EQ(port.TakeSent(), "ATS2=33\r!!!ATM0\r");
}

TEST_F(HayesModemTest, AFullTableKeepsTheOldCommand) {
    modem.SetWaitForResult(false);
    modem.SetCommand(std::string(40, 'Z'), ModemCommand::Reset, kOrdinaryCommand);
    EXPECT_EQ(Async_StatusNumber(), 12930);
    modem.SetCompression(true);
    EXPECT_EQ(Async_StatusNumber(), 12931);
    modem.SendCommand(ModemCommand::Reset);
    EXPECT_EQ(port.TakeSent(), "ATZ\r");
}

TEST_F(HayesModemTest, ANullModemConnectsByDsr) {
    NullModem cable(port);
    cable.Dial("1");
    EXPECT_EQ(Async_Status(), PortStatus::Connect);
    EXPECT_EQ(cable.ConnectSpeed(), 38400);
    port.SetCarrier(false);
    cable.Dial("1");
    EXPECT_EQ(Async_Status(), PortStatus::NoAnswer);
    EXPECT_EQ(port.TakeSent(), "");
}

}  // namespace
}  // namespace vlm
