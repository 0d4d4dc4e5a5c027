// One reel of the demo machine: three 72-point cells of the machine's symbols, each drawn as the
// blank picture with the symbol centred on it, cut to the reel window with a scissor box. It
// rolls with a repeating move of its band of cells and stops on the symbols it is given.
#pragma once

#include <functional>
#include <vector>

#include "DemoMachines.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Node.h"

namespace host::demo {

class DemoReel : public engine::Node {
public:
    static constexpr int kRows = 3;
    static constexpr float kCellHeight = 72.0f;

    static DemoReel* create(const DemoMachine& machine, float width);
    bool init(const DemoMachine& machine, float width);

    // Rolls until stopOn; lit symbols go dark again.
    void roll();
    // After `delay` seconds runs on for a few cells and settles on `column` (row 0 on top), then
    // calls `stopped`.
    void stopOn(const std::vector<int>& column, float delay, std::function<void()> stopped);
    bool isRolling() const { return m_rolling; }
    // The symbol in `row` (0 on top) blinks between its lit and its plain picture.
    void light(int row);

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

private:
    struct Cell {
        engine::Sprite* background = nullptr;
        engine::Sprite* symbol = nullptr;
        int symbolId = 0;
    };

    void addCell();
    void showSymbol(Cell& cell, int symbolId);
    // A symbol and a blank by turns, as on the machine's strips.
    int nextStripSymbol();
    void settle(const std::vector<int>& column, std::function<void()> stopped);
    // The cell shown in `row` once the band rests at its home position.
    Cell& cellOfRow(int row) { return m_cells[static_cast<std::size_t>(kRows - 1 - row)]; }

    DemoMachine m_machine;
    engine::Node* m_band = nullptr;
    // Bottom to top; the band's home position shows cells 0..2.
    std::vector<Cell> m_cells;
    bool m_rolling = false;
    // Strips alternate symbol and blank; this says which of the two came last.
    bool m_lastWasSymbol = false;
};

}  // namespace host::demo
