#pragma once

// The steps that every leg of a round trip takes: the phone made and filled, a store's items
// written into the output folder, a run's report kept.

#include "roundtrip.h"

#include <QString>

#include <memory>

class PhoneLink;

namespace roundtrip {

/// Whether the input holds contacts or calendar items, by its suffix.
Content contentOf(const QString& input);
/// A new virtual phone of the trip's model, which takes items as large as the PC sends.
std::unique_ptr<PhoneLink> newPhone(const TripOptions& options);
/// The phone takes the file as its user's import would: a calendar as a .vcs file. False, with
/// the import's reason failing the trip, where the phone refused it.
bool importIntoPhone(const PhoneLink& link, const QString& input);
/// The phone's items of the content, as it sends them, into `file`.
void exportPhone(const PhoneLink& link, Content content, const QString& file);
/// The store's items, read by its own dump tool, into `file`; a failure fails the trip.
void dumpStore(const PcStore& store, const QString& file);
/// The first PC store, read by its own dump tool into `filled`, holds what its user was given in
/// `input`: every field but those that the table of fields lets a store of its kind drop or keep
/// otherwise. A field that the user's typing left out or changed fails the trip here, since every
/// later comparison is with the store.
void expectFilledAsGiven(const QString& input, const QString& filled, Store store);
/// The run's result as `resultRUN.txt` in the output folder; a run that failed fails the trip.
void writeReport(const QString& outputFolder, int run, const RunReport& report);

} // namespace roundtrip
