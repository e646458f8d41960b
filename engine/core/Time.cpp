/*
 * Forwards each call to the current engine, which holds the clock, so nothing is stored here.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::deltaTime() { return Engine::Get().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::Get().unscaledDeltaTime(); }
float Time::fixedDeltaTime() { return Engine::Get().config().fixedDeltaTime; }
// Narrowed to float for callers; routine waits read the engine's clock directly and keep their
// deadlines in double.
float Time::time() { return static_cast<float>(Engine::Get().time()); }
float Time::unscaledTime() { return static_cast<float>(Engine::Get().unscaledTime()); }
float Time::timeScale() { return Engine::Get().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Get().SetTimeScale(scale); }
long long Time::frameCount() { return Engine::Get().frameCount(); }
bool Time::inFixedTimeStep() { return Engine::Get().inFixedStep(); }

}  // namespace engine
