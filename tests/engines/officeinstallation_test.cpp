#include "engines/bridge/officeinstallation.h"

#include <gtest/gtest.h>

namespace {

struct PropertyCase
{
    const char *layer;
    const char *name;
    const char *value;
};

class ProductPropertyTest : public testing::TestWithParam<PropertyCase>
{
};

} // namespace

TEST_P(ProductPropertyTest, FindsTheValueTheLayerGivesLast)
{
    const PropertyCase &c = GetParam();
    EXPECT_EQ(ProductProperty(QByteArrayView(c.layer), QByteArrayView(c.name)).toStdString(), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, ProductPropertyTest,
    testing::Values(
        // The schema's empty declaration comes before the value.
        PropertyCase{R"(<prop oor:name="ooSetupVersion" oor:type="xs:string"><value/></prop>
                        <prop oor:name="ooSetupVersion"><value>7.4</value></prop>)",
                     "ooSetupVersion", "7.4"},
        // A later item overrides an earlier one.
        PropertyCase{R"(<prop oor:name="ooSetupVersion"><value>7.3</value></prop>
                        <prop oor:name="ooSetupVersion"><value>7.4</value></prop>
                        <prop oor:name="ooSetupVersion"><value/></prop>)",
                     "ooSetupVersion", "7.4"},
        // A longer name that starts with the one asked for is another property.
        PropertyCase{R"(<prop oor:name="ooSetupVersionAboutBox"><value>7.4.7.2</value></prop>
                        <prop oor:name="ooSetupVersion"><value>7.4</value></prop>)",
                     "ooSetupVersion", "7.4"},
        // A value belongs to its own property, never to the next one.
        PropertyCase{R"(<prop oor:name="ooName"></prop><prop oor:name="ooVendor"><value>Vendor</value></prop>)",
                     "ooName", ""},
        PropertyCase{R"(<prop oor:name="ooName"><value>
                          LibreOffice
                        </value></prop>)",
                     "ooName", "LibreOffice"},
        PropertyCase{R"(<prop oor:name="ooName"><value>LibreOffice)", "ooName", ""},
        PropertyCase{"", "ooName", ""}));

TEST(OfficeInstallation, VersionIsTheInstalledOffices)
{
    const OfficeInstallation &office = InstalledOffice();
    ASSERT_TRUE(office.Exists());
    EXPECT_EQ(office.productName, "LibreOffice");
    // "7.4.7.2" and "7.4" in the installation this product is built for.
    EXPECT_TRUE(office.productVersion.startsWith(office.setupVersion + '.')) << office.productVersion.toStdString();
    EXPECT_EQ(office.productVersion.count('.'), 3) << office.productVersion.toStdString();
}
