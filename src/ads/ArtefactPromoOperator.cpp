#include "ads/ArtefactPromoOperator.h"

ArtefactPromoOperator& ArtefactPromoOperator::instance()
{
    static ArtefactPromoOperator operatorInstance;
    return operatorInstance;
}
