#include "apps/smithyard/players/Persona.h"

#include "apps/smithyard/players/GreedyPersona.h"
#include "apps/smithyard/players/RandomPersona.h"
#include "apps/smithyard/players/TapperPersona.h"

namespace smithyard {

namespace {
class IdlePersona : public Persona {
public:
    void act(engine::Scene&) override {}
};
} // namespace

std::unique_ptr<Persona> Persona::make(PersonaKind kind) {
    switch (kind) {
    case PersonaKind::Tapper:
        return std::make_unique<TapperPersona>();
    case PersonaKind::Greedy:
    case PersonaKind::Payback: // needs the run's options; RunCommand makes it
        return std::make_unique<GreedyPersona>();
    case PersonaKind::Random: // RunCommand seeds it with the run's seed
        return std::make_unique<RandomPersona>(0);
    case PersonaKind::None:
        break;
    }
    return std::make_unique<IdlePersona>();
}

} // namespace smithyard
