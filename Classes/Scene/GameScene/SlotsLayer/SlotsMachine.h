// Ties one machine class to its data and its spin request: `Self` provides `static const
// SlotsMachineData& data()`, `Api` is the machine's request class, `Base` its kind of play.
#pragma once

#include "Scene/GameScene/SlotsLayer/LineSlots.h"
#include "engine/base/Ref.h"

template <class Self, class Api, class Base = LineSlots>
class SlotsMachine : public Base {
public:
    static Self* create(SlotsDelegate* delegate) { return engine::createAutoreleased<Self>(delegate); }

    const SlotsMachineData& machineData() const override { return Self::data(); }

protected:
    ClassicSlotsBasicAPI* createSpinRequest(int bet) override { return Api::create(this, bet); }
};
