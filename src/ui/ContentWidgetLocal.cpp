/*
 * Passes one fixed name to the base class, so instances are all called "content".
 */
#include "ui/ContentWidgetLocal.h"

ContentWidgetLocal::ContentWidgetLocal() : Widget("content") {}
