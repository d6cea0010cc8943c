// The query tool's manifest: in the program's file, asking for the common controls of version 6,
// DPI awareness, no elevation and Windows 7 to 11; and this test program, which carries the same
// resources, given those controls.
#include <Tarvix/tests/ManifestTestUtils.hpp>

TEST(ManifestTest, TheProgramCarriesItsManifest)
{
	ManifestTest::ExpectManifest(ORVID_BINARY_DIR "/Orvid/Orvid.exe", ORVID_SOURCE_DIR "/Orvid/Orvid.manifest");
}

TEST(ManifestTest, TheProgramGetsTheCommonControlsOfVersion6)
{
	ManifestTest::ExpectCommonControls6();
}
