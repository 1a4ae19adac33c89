package org.skidline.bridge;

// A Runnable whose run() calls the game's native delegate with this id.
public final class NativeRunnable implements Runnable {
  private final long id;

  public NativeRunnable(long id) {
    this.id = id;
  }

  @Override
  public void run() {
    NativeHandler.call(id, "run", new Object[0]);
  }
}
