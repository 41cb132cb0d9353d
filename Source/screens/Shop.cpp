#include "screens/Shop.h"

void Shop::Open() {
    HideAll();
    BuildGroups();
    m_open = true;
    UnHideAll();
    m_inputBits = 0;
}

void Shop::Update(float dt) {
    if (!m_open) return;
    Overlay::Update(dt);
    if ((m_inputBits & OverlayInput::PadB) != 0) {
        auto exit = MakeMessage<MsgExitLevel>();
        Broadcast(exit);
        m_open = false;
        HideAll();
    }
    m_inputBits = 0;
}
