#pragma once

#include "ui/JMessageBox.h"

#include <cstdint>
#include <string>

// A close as a delegate hears it: "TAG:RESULT", with "-" for a dialog that is
// not a message box.
inline std::string describeClose(Dialog* dialog, uint64_t tag)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    return std::to_string(tag) + ":" + (box != nullptr ? std::to_string(box->getResult()) : "-");
}

// The message-box layout of the message box tests: a box of 400 x 300 at
// (100, 50) with every part. The message field is 360 x 200 and its message
// 340 wide at (10, 5); the answer buttons are 100 x 40 with caption texts; the
// texts use the font "test". `animate` and `messageAttributes` are put into
// the box's and the message's elements.
inline std::string messageBoxLayout(const std::string& animate = std::string(),
                                    const std::string& messageAttributes = std::string())
{
    return "<Dialog name=\"box\" x=\"100\" y=\"50\" width=\"400\" height=\"300\" " + animate + ">"
           "<Widget name=\"message_field\" x=\"20\" y=\"20\" width=\"360\" height=\"200\">"
           "<Text name=\"message\" x=\"10\" y=\"5\" width=\"340\" font=\"test\" align=\"C\" " + messageAttributes +
           "/>"
           "<PriceTag name=\"price\" height=\"20\" font=\"test\" align=\"NW\"/>"
           "</Widget>"
           "<Button name=\"left\" x=\"0\" y=\"240\" width=\"100\" height=\"40\">"
           "<Text name=\"left_text\" width=\"100\" height=\"40\" font=\"test\"/></Button>"
           "<Button name=\"middle\" x=\"150\" y=\"240\" width=\"100\" height=\"40\">"
           "<Text name=\"middle_text\" width=\"100\" height=\"40\" font=\"test\"/></Button>"
           "<Button name=\"right\" x=\"300\" y=\"240\" width=\"100\" height=\"40\">"
           "<Text name=\"right_text\" width=\"100\" height=\"40\" font=\"test\"/></Button>"
           "<Button name=\"close\" x=\"360\" y=\"0\" width=\"40\" height=\"40\"/>"
           "<Button name=\"dismiss\" x=\"0\" y=\"0\" width=\"40\" height=\"40\"/>"
           "<Button name=\"other\" x=\"50\" y=\"0\" width=\"40\" height=\"40\"/>"
           "<Widget name=\"black\"/>"
           "</Dialog>";
}
