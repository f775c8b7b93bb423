#include "ads/ArtefactPromoWidget.h"

#include "utils/ofUtils.h"

ArtefactPromoWidget::ArtefactPromoWidget() : Widget("artefact_promo") {}

void ArtefactPromoWidget::click()
{
    ++clicks_;
    ofLog(OF_LOG_NOTICE, "artifact promotion: no promotion to open yet");
}
