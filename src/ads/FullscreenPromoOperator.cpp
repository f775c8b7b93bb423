#include "ads/FullscreenPromoOperator.h"

#include "utils/ofUtils.h"

FullscreenPromoOperator& FullscreenPromoOperator::instance()
{
    static FullscreenPromoOperator operatorInstance;
    return operatorInstance;
}

void FullscreenPromoOperator::show()
{
    ++shows_;
    ofLog(OF_LOG_NOTICE, "full-screen promotion: nothing to show");
}
