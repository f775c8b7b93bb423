/*
 * Copies a bone's setup pose into its local pose, leaving world values alone.
 */
#include "Spine/runtime/Bone.h"

#include "Spine/runtime/BoneData.h"

namespace skel {

void Bone::setToSetupPose()
{
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

} // namespace skel
