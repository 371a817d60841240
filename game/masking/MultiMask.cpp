/*
 * Ties registration with MultiMaskHandler to the component's enabled state, one call each way.
 */
#include "game/masking/MultiMask.h"

#include "game/masking/MultiMaskHandler.h"

namespace game {

void MultiMask::OnEnable() { MultiMaskHandler::MaskRegistration(*this); }

void MultiMask::OnDisable() { MultiMaskHandler::MaskCancellation(*this); }

}  // namespace game
