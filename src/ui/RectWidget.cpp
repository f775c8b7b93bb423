#include "ui/RectWidget.h"

void RectWidget::draw() {}
