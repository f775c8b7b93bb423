#pragma once

#include "core/StringUtils.h"

#include <string>

class Widget;

// The text form of widget trees for the desktop program's "dump" command, kept
// stable for the tests that parse it.

// A number in its shortest form with at most three decimals ("-0" prints as "0").
std::string dumpNumber(float value);

// The widget's class name as the dump prints it.
std::string dumpClassName(const Widget& widget);


// One line per widget of the subtree, hidden ones included, indented two spaces
// per depth (the widget itself at `depth`):
//   CLASS name="NAME" frame=X,Y,W,H visible=0|1 alpha=A z=Z [scale=SX,SY] [rot=DEG] [clip=MODE] [extras]
void dumpWidgetTree(const Widget& widget, int depth, std::string& out);

// "scaler design=WxH window=WxH pixel_scale=P fit=F offset=X,Y" for the process-wide scaler.
std::string dumpScalerLine();

// The whole dump of the running program: "frame N", the scaler line, the
// sections given (each line ending in a line break), then the section
// "overlay" with the overlay root's subtree one level in.
std::string dumpDocument(int frame, const Widget& overlayRoot, const std::string& sections = std::string());
