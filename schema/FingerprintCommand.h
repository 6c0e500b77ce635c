#pragma once

#include "backup/CatalogueLogin.h"

// luxnote-catalogue --fingerprints: makes the fingerprint of every photo that
// lacks one, with both cores, printing its progress on the standard error
// (in place on a terminal) and a summary with the rate. Returns the exit status.
namespace FingerprintCommand {

int run(const CatalogueLogin& login);

} // namespace FingerprintCommand
