/*
 * Registers AppConstants as a component class without steps, fields or needs.
 */
#include "shell/app_constants.h"

namespace hangar {

HANGAR_CLASS_INFO(AppConstants, .steps = {}, .fields = {}, .uses = {});

}  // namespace hangar
