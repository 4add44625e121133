#pragma once

#include "FontSupport.h"

#include "FX_FontManager.h"
#include "VnlFxFactory.h"

#include "common/RealCells.h"
#include "common/TextFixtures.h"

namespace varnel::testing {

// Real cells on the first page of a package made by the application's factory, so their tokens
// measure and draw with real faces.
struct FxCells : RealCells {
    FxCells()
        : RealCells(std::make_shared<VnlFxFactory>())
    {
    }
};

using FxChain = ChainOf<FxCells>;

// The packaged faces of the build loaded, as at start-up.
class PackagedFaces : public FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        useBuiltResources();
        FX_FontManager::loadVarnelPackagedFonts();
    }
};

} // namespace varnel::testing
