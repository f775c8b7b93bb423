#include "graphics/PostProcess.h"

PostProcess& PostProcess::instance()
{
    static PostProcess postProcess;
    return postProcess;
}
