// CQNObjectFactory.h - the one place where catalogue objects are created, copied and destroyed.
//
// Objects are made by type id from one table of classes (objects/internal/ObjectClassTable.h):
// each row names a type id, how to make an empty object of its class, how to copy one and how to
// shape one after a source. An id without a row, and the ids 61, 62 and 65 that name no class,
// give null. There is one factory per process, reached through Instance(); like all catalogue
// work it is used from one thread at a time.
#pragma once

#include "catalogue/objects/IQNObject.h"

// The factory interface. Every operation answers null, and Destroy does nothing, unless a
// factory says otherwise.
template <class T>
class ITQNFactory {
public:
  virtual ~ITQNFactory() = default;
  virtual T* Clone(T* /*object*/) { return nullptr; }
  virtual T* CreateFrom(T* /*source*/, T* /*owner*/, int /*mode*/) { return nullptr; }
  virtual T* CreateById(int /*typeId*/) { return nullptr; }
  virtual void Destroy(T* /*object*/) {}
};

class CQNObjectFactory : public ITQNFactory<IQNObject> {
public:
  // How CreateFrom builds the new object from its source.
  enum ECreateMode : int {
    // An empty object of the source's class.
    kCreateEmpty = 0,
    // The same; an attribute also takes the source's operator, its value's type code with the
    // numeric and pointer flags, and its flag word. A technical value source gives null until its
    // class joins the table.
    kCreateShaped = 1,
    // A deep copy by the class's copy constructor.
    kCreateCopy = 2,
    // A proxy (CObjProxy) whose target is the source, with an empty path.
    kCreateProxy = 3,
  };

  // The process's factory.
  static CQNObjectFactory& Instance();
  CQNObjectFactory(const CQNObjectFactory&) = delete;
  CQNObjectFactory& operator=(const CQNObjectFactory&) = delete;

  // CreateFrom (object, no owner, copy mode).
  IQNObject* Clone(IQNObject* object) override;
  // The new object made from the source as the mode says (ECreateMode), its owner set to the
  // given owner (which may be null). Null for a null source, any other mode, and whenever the
  // class the mode needs has no row in the table.
  IQNObject* CreateFrom(IQNObject* source, IQNObject* owner, int mode) override;
  // A new object of the class of the id in its default state with no owner; null for an id the
  // table does not hold.
  IQNObject* CreateById(int typeId) override;
  // Deletes the object; null is ignored.
  void Destroy(IQNObject* object) override;
  // A new object built by the copy constructor of the class the source's GetTypeId names; null for
  // a null source, an id the table does not hold, or a source that is not of the class its id
  // names.
  virtual IQNObject* Copy(const IQNObject* object);

  using CreateFunction = IQNObject* (*)();
  // A copy of the source by its class's copy constructor; null when the source is not of the class.
  using CopyFunction = IQNObject* (*)(const IQNObject& source);
  // Makes the class of a library above the catalogue the class of the id, in place of the
  // table's (the configurator replaces its stand-ins at start-up); a later call for the same id
  // replaces an earlier one. Shaped creation takes nothing from the source for such a class.
  void ReplaceClass(int typeId, CreateFunction create, CopyFunction copy);
  // The table's own class of the id again.
  void RestoreClass(int typeId);

private:
  CQNObjectFactory() = default;
};
