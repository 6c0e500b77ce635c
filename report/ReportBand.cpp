/*
 * Compares bands field by field, with heights counted equal within 1e-4 pixels, and finds a band's
 * first object of a given name as a pointer into its list, or null.
 */
#include "report/ReportBand.h"

bool ReportBand::operator==(const ReportBand& o) const
{
    return kind == o.kind && name == o.name && qAbs(height - o.height) < 1e-4 &&
           canGrow == o.canGrow && keepTogether == o.keepTogether &&
           startNewPage == o.startNewPage && dataSet == o.dataSet && outlineText == o.outlineText &&
           objects == o.objects;
}

const ReportObject* ReportBand::findObject(const QString& objectName) const
{
    for (const auto& object : objects)
        if (object.name == objectName)
            return &object;
    return nullptr;
}
