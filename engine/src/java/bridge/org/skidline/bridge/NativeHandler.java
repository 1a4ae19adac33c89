package org.skidline.bridge;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;

// Hands every call of a proxy to the game's native handler with this id.
public final class NativeHandler implements InvocationHandler {
  private final long id;

  public NativeHandler(long id) {
    this.id = id;
  }

  @Override
  public Object invoke(Object proxy, Method method, Object[] args) throws Throwable {
    // Object's own methods answer here, so a proxy can sit in a map or be printed.
    if (method.getDeclaringClass() == Object.class) {
      switch (method.getName()) {
        case "hashCode":
          return System.identityHashCode(proxy);
        case "equals":
          return proxy == args[0];
        case "toString":
          return "NativeProxy#" + id;
        default:
          break;
      }
    }
    return call(id, method.getName(), args == null ? new Object[0] : args);
  }

  static native Object call(long id, String method, Object[] args);
}
