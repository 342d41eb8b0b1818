/*
 * Describes the serial port settings as named groups of fields, each with its label and permitted
 * values. The table is built on the first call, and later calls return a reference to the same
 * one.
 */
#include "foundation/records/com_port_rec.h"

#include "foundation/records/field_table.h"

namespace vlm {

const FieldTable& ComPortRec::Fields() {
    using Rec = ComPortRec;
    // The choice numbers are the stored values of PortKind and Parity, so a change to either enum
    // must be made here too. The UART ranges start at 0 because 0 has a meaning of its own there:
    // the standard setting, or a FIFO that stays off.
    static const FieldTable table{
        {"Line",
         {
             VLM_FIELD(kind, "Driver")
                 .Choices({{0, "INT14"}, {1, "UART"}, {2, "FOSSIL"}, {3, "DIGI"}, {4, "None"}, {5, "CAPI"}}),
             VLM_FIELD(comNumber, "COM number").Range(1, 8),
             VLM_FIELD(speed, "Speed").Range(110, 115200),
             VLM_FIELD(dataBits, "Data bits").Range(5, 8),
             VLM_FIELD(parity, "Parity").Choices({{0, "None"}, {1, "Odd"}, {2, "Even"}, {3, "Mark"}, {4, "Space"}}),
             VLM_FIELD(stopBits, "Stop bits").Range(1, 2),
             VLM_FIELD(inputSize, "Input buffer").Range(10, 65521),
             VLM_FIELD(outputSize, "Output buffer").Range(10, 65521),
         }},
        {"Flow control",
         {
             VLM_FIELD(xonXoff, "XON/XOFF"),
             VLM_FIELD(rtsCts, "RTS/CTS"),
             VLM_FIELD(dtrDsr, "DTR/DSR and RTS/CTS"),
         }},
        {"UART",
         {
             VLM_FIELD(baseAddress, "Base address").Range(0, 65535),
             VLM_FIELD(irq, "IRQ").Range(0, 15),
             VLM_FIELD(interruptVector, "Interrupt vector").Range(0, 255),
             VLM_FIELD(fifoTrigger, "FIFO trigger level").Range(0, 14),
         }},
    };
    return table;
}

}  // namespace vlm
