#include <utility>

#include "bg/board/cube.h"
#include "bg/ui/boarddrawer.h"
#include "common/bitmapdraw.h"
#include "platform/dc.h"

namespace {

// The face for the cube's value index: 2 to 64 for 0 to 5; the cube at 1 shows 64, and
// so does any index outside the six faces.
int CubeFace(int32_t valueIndex)
{
    return (valueIndex >= 0 && valueIndex <= Cube::kMaxValueIndex) ? valueIndex : Cube::kMaxValueIndex;
}

} // namespace

platform::Rect BoardDrawer::CubeArea() const
{
    const Cube* cube = DrawnCube();
    if (!cube || cube->Width() <= 0 || cube->Height() <= 0 || !cubeFaces[CubeFace(cube->GetValueIndex())])
        return platform::Rect();
    return platform::Rect(cube->X(), cube->Y(), cube->X() + cube->Width(), cube->Y() + cube->Height());
}

void BoardDrawer::DrawCube()
{
    Cube* cube = DrawnCube();
    if (!cube || !OnWindow())
        return;
    const platform::Rect area = CubeArea();
    // The old face goes first: after a double the cube stands elsewhere, and a face is
    // drawn with its corners clear.
    HideCube();
    if (area.IsEmpty())
        return;
    cubeFaces[CubeFace(cube->GetValueIndex())]->DrawInRect(area.left, area.top, area.Width(), area.Height());
    cubeOnScreen = area;
}

void BoardDrawer::HideCube()
{
    if (!cubeOnScreen.IsEmpty() && OnWindow())
        RestoreBoardUnder(std::exchange(cubeOnScreen, platform::Rect()));
    cubeOnScreen = platform::Rect();
    if (Cube* cube = DrawnCube())
        cube->Hide();
}

void BoardDrawer::PaintCube(platform::DC& dc)
{
    const Cube* cube = DrawnCube();
    const platform::Rect area = CubeArea();
    if (!area.IsEmpty())
        cubeFaces[CubeFace(cube->GetValueIndex())]->Render(dc, area.left, area.top, area.Width(),
                                                           area.Height());
}
