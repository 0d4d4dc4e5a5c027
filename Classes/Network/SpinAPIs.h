// The spin request of each of the eighteen machines (by machine id, 101-120 without 106 and 107).
// Bomb, Flash and SSeven read extra fields of their respin results.
#pragma once

#include <vector>

#include "Network/ClassicSlotsBasicAPI.h"

class DiamondAPI : public SpinRequest<DiamondAPI> {
public:
    static constexpr const char* kGame = "lanternaDiamond";
};
class RedHotAPI : public SpinRequest<RedHotAPI> {
public:
    static constexpr const char* kGame = "lanternaRedHot";
};
class AmericaAPI : public SpinRequest<AmericaAPI> {
public:
    static constexpr const char* kGame = "lanternaAmerica";
};
class CloverAPI : public SpinRequest<CloverAPI> {
public:
    static constexpr const char* kGame = "lanternaClover";
};
class CherryAPI : public SpinRequest<CherryAPI> {
public:
    static constexpr const char* kGame = "lanternaCherry";
};
class HighFiveAPI : public SpinRequest<HighFiveAPI> {
public:
    // Spelled with a lower-case f in the path.
    static constexpr const char* kGame = "lanternaHighfive";
};
class SWheelAPI : public SpinRequest<SWheelAPI> {
public:
    static constexpr const char* kGame = "lanternaSWheel";
};
class MoneyAPI : public SpinRequest<MoneyAPI> {
public:
    static constexpr const char* kGame = "lanternaMoney";
};
class DiceAPI : public SpinRequest<DiceAPI> {
public:
    static constexpr const char* kGame = "lanternaDice";
};
class ClassicAPI : public SpinRequest<ClassicAPI> {
public:
    static constexpr const char* kGame = "lanternaClassic";
};
class EquationAPI : public SpinRequest<EquationAPI> {
public:
    static constexpr const char* kGame = "lanternaEquation";
};
class SicboAPI : public SpinRequest<SicboAPI> {
public:
    static constexpr const char* kGame = "lanternaSicbo";
};
class ChipAPI : public SpinRequest<ChipAPI> {
public:
    static constexpr const char* kGame = "lanternaChip";
};
class FruitAPI : public SpinRequest<FruitAPI> {
public:
    static constexpr const char* kGame = "lanternaFruit";
};
class RoyalAPI : public SpinRequest<RoyalAPI> {
public:
    static constexpr const char* kGame = "lanternaRoyal";
};

// Respin results carry what each of them won.
class BombAPI : public SpinRequest<BombAPI> {
public:
    static constexpr const char* kGame = "lanternaBomb";

    void decode(const json_reading::JsonValue& answer) override;
    using ClassicSlotsBasicAPI::decode;
};

// The respin result names the reel to spin again.
class FlashAPI : public SpinRequest<FlashAPI> {
public:
    static constexpr const char* kGame = "lanternaFlash";

    void decode(const json_reading::JsonValue& answer) override;
    using ClassicSlotsBasicAPI::decode;

    // 1-based; -1 when the spin has no respin.
    int getRespinColumn() const { return m_respinColumn; }

    int m_respinColumn = 0;
};

// The respin result holds some reels and names the one to spin again.
class SSevenAPI : public SpinRequest<SSevenAPI> {
public:
    static constexpr const char* kGame = "lanternaSSeven";

    void decode(const json_reading::JsonValue& answer) override;
    using ClassicSlotsBasicAPI::decode;

    int getRespinColumn() const { return m_respinColumn; }
    // Per reel, 1 when the reel is held during the respin.
    std::vector<int> getHoldColumn() const { return m_holdColumns; }

    std::vector<int> m_holdColumns;
    int m_respinColumn = 0;
};
