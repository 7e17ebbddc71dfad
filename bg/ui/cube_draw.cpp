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

void BoardDrawer::DrawCube()
{
    Cube* cube = DrawnCube();
    if (!cube || !OnWindow() || cube->Width() <= 0)
        return;
    BitmapDraw* face = cubeFaces[CubeFace(cube->GetValueIndex())];
    if (!face)
        return;
    // After a double the cube stands elsewhere: the old face goes first.
    HideCube();
    if (!cubeSaver)
        cubeSaver = BitmapDraw::FromBitmapDraw(*face);
    cubeRect = platform::Rect(cube->X(), cube->Y(), cube->X() + cube->Width(), cube->Y() + cube->Height());
    cubeSaver->SaveUnder(cubeRect.left, cubeRect.top, cubeRect.Width(), cubeRect.Height());
    cubeSaver->SetPlacement(cubeRect.left, cubeRect.top, cubeRect.Width(), cubeRect.Height());
    face->DrawInRect(cubeRect.left, cubeRect.top, cubeRect.Width(), cubeRect.Height());
    cubeShown = true;
}

void BoardDrawer::HideCube()
{
    if (cubeShown && cubeSaver)
        cubeSaver->RestoreUnder();
    cubeShown = false;
    if (Cube* cube = DrawnCube())
        cube->Hide();
}

void BoardDrawer::PaintCube(platform::DC& dc)
{
    const Cube* cube = DrawnCube();
    if (!cube || cube->Width() <= 0)
        return;
    if (BitmapDraw* face = cubeFaces[CubeFace(cube->GetValueIndex())])
        face->Render(dc, cube->X(), cube->Y(), cube->Width(), cube->Height());
}
