#pragma once
#include <string>

// One authoring and storage profile of the settings record.
struct ConfigProfile {
    std::string Id;
    std::string ConfigSpreadsheetId;
    std::string ConfigModelSpreadsheetId;
    std::string GoogleSpreadsheetCredentialFileUri;
    std::string S3Bucket;
    std::string S3BucketRegionEndPoint;
    std::string S3CredentialFileUri;
    std::string S3RuntimeCredentialFileUri;
};
